/*
 * Loads the real tables from the built resources through StaticDataMgr and checks which are read,
 * in what order, who is handed them and which language folder is left in use. A first load passes
 * false and reads the full list; a language change passes true and reads a shorter one. Receivers
 * registered by table name stand in for the game's subsystems. The failing cases show what remains
 * visible after a folder is missing or a receiver throws.
 */
#include "shell/static_data_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/paths.h"
#include "shell/tables/csv_reader.h"
#include "support/error_log.h"

namespace qv {
namespace {

struct StaticDataFixture : ::testing::Test {
    Engine e;
    StaticDataMgr* mgr = nullptr;
    void SetUp() override {
        // Set before the manager exists, so its loads look in the built resources.
        paths::SetResourceDir(QV_RES_DIR);
        mgr = e.Create("root")->AddComponent<StaticDataMgr>();
    }
    // The receivers and the path are static and outlive the manager. Left alone, receivers would
    // keep references to a finished test's locals, and the next test would start in the wrong
    // language folder.
    void TearDown() override {
        StaticDataMgr::ClearReceivers();
        StaticDataMgr::path = "db/";
    }
};

TEST_F(StaticDataFixture, LoadsEveryTableInOrderAndReloadSkipsFirstLoadOnes) {
    std::vector<std::string> seen;
    StaticDataMgr::SetReceiver("hero", [&](const SdTable& t) { seen.push_back("hero"); });
    StaticDataMgr::SetReceiver("buff", [&](const SdTable& t) { seen.push_back("buff"); });
    mgr->Load(false, "english");
    const std::vector<std::string> first = {
        "lg",       "uitxt", "errcode",  "inborn",  "monsters", "hero",   "equip",   "qualityup",
        "skills",   "items", "strength", "wanted",  "events",   "borth",  "levelup", "levelup_a",
        "chapters", "buff",  "saffect",  "mskills", "tboxdrop", "tboxes", "npc",     "daysign"};
    EXPECT_EQ(mgr->loadedOrder(), first);
    // English has a folder of its own, while Chinese, loaded below, is read from the base folder
    // itself.
    EXPECT_EQ(StaticDataMgr::path, "db/english/");
    ASSERT_NE(StaticDataMgr::GetBorthSD(), nullptr);
    for (int id : {100, 101, 102, 103, 105, 109, 201, 203, 301, 306, 401, 404, 501, 601, 604})
        EXPECT_TRUE(mgr->Table("tboxes")->Contains(id)) << id;

    mgr->Load(true, "chinese");
    // Nine of the 24 tables are absent on a reload: lg, strength, borth, levelup, levelup_a, buff,
    // saffect, mskills and tboxdrop.
    const std::vector<std::string> again = {"uitxt",  "errcode",   "inborn", "monsters", "hero",
                                            "equip",  "qualityup", "skills", "items",    "wanted",
                                            "events", "chapters",  "tboxes", "npc",      "daysign"};
    EXPECT_EQ(mgr->loadedOrder(), again);
    EXPECT_EQ(StaticDataMgr::path, "db/");
    // hero is in both lists and is handed over twice; buff belongs to the first load alone and is
    // handed over once.
    EXPECT_EQ(seen, (std::vector<std::string>{"hero", "buff", "hero"}));
}

TEST_F(StaticDataFixture, EveryTableTextShowsItsCaretsAsLineBreaks) {
    // Every screen reads its texts from these tables, so none of them can
    // print the tables' "^" raw.
    for (const char* lang : {"english", "chinese"}) {
        SCOPED_TRACE(lang);
        mgr->Load(false, lang);
        // Counts cells that hold a line break. Without it the test would also pass if the carets
        // were simply deleted or the tables came out empty.
        int breaks = 0;
        for (const std::string& name : mgr->loadedOrder()) {
            const SdTable* t = mgr->Table(name);
            ASSERT_NE(t, nullptr) << name;
            for (const auto& [key, row] : *t)
                for (const auto& [column, text] : row) {
                    EXPECT_EQ(text.find('^'), std::string::npos)
                        << name << " " << key << " " << column;
                    // The comparison adds 1 for a cell with a break, however many breaks it holds.
                    breaks += text.find('\n') != std::string::npos;
                }
        }
        EXPECT_GT(breaks, 10) << "the perk, talent and shop texts that had carets";
    }
    // The loop ended in Chinese, so this puts English back; skills is among the tables that a
    // reload reads.
    mgr->Load(true, "english");
    EXPECT_EQ(mgr->Table("skills")->Find(3022)->Get("desc"),
              "Arrows slow enemies\nand may freeze them");
    // The text reader itself keeps the cells as written (the table tool's view).
    SdTable raw = CSVReader::ExplainString("id,desc\nint,string\nrows\n1,a^b\n");
    EXPECT_EQ(raw.Find(1)->Get("desc"), "a^b");
    // Changes the table in place, as a step apart from parsing.
    CSVReader::LineBreaks(raw);
    EXPECT_EQ(raw.Find(1)->Get("desc"), "a\nb");
}

TEST_F(StaticDataFixture, FailingLoadHandsNothingOver) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    int handed = 0;
    StaticDataMgr::SetReceiver("uitxt", [&](const SdTable&) { ++handed; });
    EXPECT_THROW(mgr->Load(false, "klingon"), std::exception);  // no such folder
    // Only the language list, read to choose the folder, was handed over.
    EXPECT_EQ(handed, 0);
    // lg comes first in the load order and was read before the folder turned out to be missing, so
    // it stays.
    EXPECT_NE(mgr->Table("lg"), nullptr);
    // uitxt is the first table taken from the language folder, so neither the manager nor the
    // receiver gets it.
    EXPECT_EQ(mgr->Table("uitxt"), nullptr);
    EXPECT_TRUE(logged.Has("the table resource is missing"));
}

TEST_F(StaticDataFixture, AReloadWithAThrowingReceiverLeavesTheOldLanguageWhole) {
    qv::test_support::ErrorLog logged;    // the errors this test provokes on purpose
    std::map<std::string, SdTable> held;  // what each subsystem holds
    // These four come before items in the reload order. If tables were handed over for good as
    // they were read, they would already be Chinese when items throws.
    for (const char* n : {"uitxt", "errcode", "hero", "monsters"})
        StaticDataMgr::SetReceiver(n, [&held, n](const SdTable& t) { held[n] = t; });
    // Captured by reference, so the same receiver accepts the first load and can be made to throw
    // later.
    bool fail = false;
    StaticDataMgr::SetReceiver("items", [&](const SdTable&) {
        if (fail) throw std::runtime_error("bad items");
    });
    mgr->Load(false, "english");
    // Every cell of a table as one text, to compare whole tables.
    auto dump = [](const SdTable& t) {
        std::string out;
        for (const auto& [key, row] : t) {
            out += std::to_string(key);
            for (const auto& [col, cell] : row) out += "|" + col + "=" + cell;
            out += "\n";
        }
        return out;
    };
    // Text copies taken now, since `held` is overwritten whenever a receiver is called.
    std::map<std::string, std::string> english;
    for (const auto& [name, table] : held) english[name] = dump(table);
    // Row 73 of uitxt reads differently in the two languages. Finding the English text here proves
    // the snapshot is worth comparing with.
    ASSERT_NE(english["uitxt"].find("73|lg=Loading..."), std::string::npos);

    fail = true;
    EXPECT_THROW(mgr->Load(true, "chinese"), std::exception);
    EXPECT_EQ(StaticDataMgr::path, "db/english/");
    // The subsystems' copies must match the snapshot cell for cell; the path before this and the
    // manager's own table after it must agree with them.
    for (const auto& [name, text] : english) EXPECT_EQ(dump(held[name]), text) << name;
    ASSERT_NE(mgr->Table("uitxt"), nullptr);
    EXPECT_EQ(dump(*mgr->Table("uitxt")), english["uitxt"]);

    // Once the receiver is sound again the change goes through whole.
    fail = false;
    mgr->Load(true, "chinese");
    EXPECT_EQ(StaticDataMgr::path, "db/");
    // The same row 73, now in Chinese, shows that the failed attempt didn't block a later one.
    EXPECT_NE(dump(held["uitxt"]).find("73|lg=加载中..."), std::string::npos);
    EXPECT_TRUE(logged.Has("table items: bad items"));
}

TEST_F(StaticDataFixture, AReloadKeepsTheChapterListOfTheModeInUse) {
    // Reports mode 1, for which the chapter list is chapters_h in place of chapters.
    struct Hard : TableMode {
        int CurrentMode() override { return 1; }
    } hard;
    // Declared after `hard`, so the seam is withdrawn before the object it points at is gone.
    ScopedSeam<TableMode> mode(&hard);
    mgr->Load(false, "english");
    // The order checked below is that of this reload, which must pick the list by mode again and
    // not fall back to the ordinary one.
    mgr->Load(true, "chinese");
    const auto& order = mgr->loadedOrder();
    EXPECT_NE(std::find(order.begin(), order.end(), "chapters_h"), order.end());
    EXPECT_EQ(std::find(order.begin(), order.end(), "chapters"), order.end());
}

}  // namespace
}  // namespace qv
