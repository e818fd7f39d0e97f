#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/paths.h"
#include "shell/static_data_mgr.h"

namespace qv {
namespace {

struct StaticDataFixture : ::testing::Test {
    Engine e;
    StaticDataMgr* mgr = nullptr;
    void SetUp() override {
        paths::SetResourceDir(QV_RES_DIR);
        mgr = e.Create("root")->AddComponent<StaticDataMgr>();
    }
    void TearDown() override {
        StaticDataMgr::ClearReceivers();
    }
};

TEST_F(StaticDataFixture, LoadsEveryTableInOrderAndReloadSkipsFirstLoadOnes) {
    std::vector<std::string> seen;
    StaticDataMgr::SetReceiver("hero", [&](const SdTable& t) { seen.push_back("hero"); });
    StaticDataMgr::SetReceiver("buff", [&](const SdTable& t) { seen.push_back("buff"); });
    mgr->Load(false, "english");
    const std::vector<std::string> first = {
        "lg",     "uitxt",  "errcode",  "inborn",    "monsters", "hero",    "equip",
        "qualityup", "skills", "items",  "strength",  "wanted",   "events",  "borth",
        "levelup", "levelup_a", "chapters", "buff",   "saffect",  "mskills", "tboxdrop",
        "tboxes", "npc",    "daysign"};
    EXPECT_EQ(mgr->loadedOrder(), first);
    EXPECT_EQ(StaticDataMgr::path, "db/english/");
    ASSERT_NE(StaticDataMgr::GetBorthSD(), nullptr);
    for (int id : {100, 101, 102, 103, 105, 109, 201, 203, 301, 306, 401, 404, 501, 601, 604})
        EXPECT_TRUE(mgr->Table("tboxes")->Contains(id)) << id;

    mgr->Load(true, "chinese");
    const std::vector<std::string> again = {"uitxt", "errcode", "inborn", "monsters", "hero",
                                            "equip", "qualityup", "skills", "items", "wanted",
                                            "events", "chapters", "tboxes", "npc", "daysign"};
    EXPECT_EQ(mgr->loadedOrder(), again);
    EXPECT_EQ(StaticDataMgr::path, "db/");
    EXPECT_EQ(seen, (std::vector<std::string>{"hero", "buff", "hero"}));
}

TEST_F(StaticDataFixture, FailingLoadHandsNothingOver) {
    int handed = 0;
    StaticDataMgr::SetReceiver("uitxt", [&](const SdTable&) { ++handed; });
    EXPECT_THROW(mgr->Load(false, "klingon"), std::exception);  // no such folder
    // Only the language list, read to choose the folder, was handed over.
    EXPECT_EQ(handed, 0);
    EXPECT_NE(mgr->Table("lg"), nullptr);
    EXPECT_EQ(mgr->Table("uitxt"), nullptr);
}

}  // namespace
}  // namespace qv
