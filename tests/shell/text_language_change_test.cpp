/*
 * Follows a language switch from end to end: UISetting::ChangeLanguage picks the folder of the new
 * language, StaticDataMgr reloads its tables from there, the labels are refreshed and the
 * listeners are called. If a file is missing or a receiver throws, the call returns false and the
 * old language stays in use. Most tests call Init(false) first, which loads the starting language,
 * English unless a test overrides it, from the files SetUp has written.
 */
#include <fstream>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "shell/static_data_mgr.h"
#include "shell/text/install_text.h"
#include "shell/text/language.h"
#include "shell/text/ui_text_sd.h"
#include "text_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::TextTest;

// A project folder holding every table the manager loads, in the base
// (Chinese) folder and the English one, read in development mode.
class LanguageChange : public TextTest {
  protected:
    void SetUp() override {
        // Comes first because dir_ is set there. It also fills LanguageSD, which is emptied next.
        TextTest::SetUp();
        LanguageSD::alls.clear();  // the manager's first load brings "lg"
        oldProject_ = paths::ProjectDir();
        oldDev_ = paths::DevMode();
        paths::SetProjectDir((dir_ / "project").string());
        paths::SetDevMode(true);
        // These tables have their three header lines and no rows, enough for a load to succeed.
        // They go into both folders, because a switch reads the whole set from the new one.
        for (const char* folder : {"db/", "db/english/"})
            for (const char* n :
                 {"inborn",    "monsters", "hero",       "equip",  "qualityup", "skills",
                  "items",     "strength", "wanted",     "events", "borth",     "levelup",
                  "levelup_a", "chapters", "chapters_h", "buff",   "saffect",   "mskills",
                  "tboxdrop",  "tboxes",   "npc",        "daysign"})
                Write(std::string(folder) + n, "id,a\nint,int\nempty\n");
        // "lg" is written to the base folder only. The two text tables differ between the folders,
        // so a text shows which folder was read.
        Write("db/lg", testing::kLg);
        Write("db/uitxt", "id,lg\nint,string\nc\n5,商店\n");
        Write("db/errcode", "id,desc\nint,string\nc\n21,确定\n");
        Write("db/english/uitxt", "id,lg\nint,string\nc\n5,Shop\n");
        Write("db/english/errcode", "id,desc\nint,string\nc\n21,OK\n");
        // Done before a test calls Init, so the text holders are connected when the first load
        // comes.
        InstallLocalizedText();
        mgr = engine.Create("data")->AddComponent<StaticDataMgr>();
    }
    void TearDown() override {
        // Receivers are static; one that throws, as set in a test below, would otherwise break the
        // next test.
        StaticDataMgr::ClearReceivers();
        paths::SetProjectDir(oldProject_);
        paths::SetDevMode(oldDev_);
        // Goes last, as it deletes the folder that held the project files.
        TextTest::TearDown();
    }
    void Write(const std::string& table, const std::string& text) {
        fs::path f = dir_ / "project/Assets/Game/Config" / (table + ".csv");
        fs::create_directories(f.parent_path());
        std::ofstream(f, std::ios::binary) << text;
    }
    Language* ShopLabel() {
        GameObject* go = engine.Create("shop");
        go->AddComponent<Text>()->text = "designed";
        return Language::Attach(go, 5);
    }
    static std::string TextOf(Language* l) { return l->GetComponent<Text>()->text; }

    Engine engine;
    StaticDataMgr* mgr = nullptr;
    std::string oldProject_;
    bool oldDev_ = false;
};

TEST_F(LanguageChange, FirstLoadUsesTheDeviceLanguage) {
    SetSystemLanguageOverride(kLanguageChineseSimplified);
    mgr->Init(false);
    // Chinese lives in the base folder itself, so the path is "db/" and not "db/chinese/".
    EXPECT_EQ(StaticDataMgr::path, "db/");
    EXPECT_EQ(ctt::queding(), "确定");
    EXPECT_EQ(TextOf(ShopLabel()), "商店");
    // SetUp emptied the list, so both rows come from the manager's own load.
    EXPECT_EQ(LanguageSD::alls.size(), 2u);
}

TEST_F(LanguageChange, ReloadsTablesRefreshesLabelsAndTellsListeners) {
    mgr->Init(false);
    Language* label = ShopLabel();
    EXPECT_EQ(TextOf(label), "Shop");
    int calls = 0;
    UISetting::AddLanguageListener([&] { ++calls; });

    EXPECT_TRUE(UISetting::ChangeLanguage(kLanguageChinese));
    EXPECT_EQ(Prefs::Get().GetInt(UISetting::kLanguagePref), kLanguageChinese);
    EXPECT_EQ(StaticDataMgr::path, "db/");
    EXPECT_EQ(TextOf(label), "商店");
    EXPECT_EQ(ctt::queding(), "确定");
    EXPECT_EQ(calls, 1);

    // The language in use again, or one that is not offered: nothing happens.
    EXPECT_FALSE(UISetting::ChangeLanguage(kLanguageChinese));
    // Language 22 has no row in "lg".
    EXPECT_FALSE(UISetting::ChangeLanguage(22));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Prefs::Get().GetInt(UISetting::kLanguagePref), kLanguageChinese);
}

TEST_F(LanguageChange, AListenerGoneDuringTheCallsIsNotCalled) {
    mgr->Init(false);
    // The first listener's redraw destroys the screen behind the second
    // (as a screen closing itself may); the second is not called.
    int first = 0, second = 0, third = 0;
    // Declared before the first listener, which captures it by reference and disconnects it once
    // it has been filled in below.
    Connection screen;
    Connection closer = UISetting::ListenLanguage([&] {
        ++first;
        screen.Disconnect();
    });
    screen = UISetting::ListenLanguage([&] { ++second; });
    const int kept = UISetting::AddLanguageListener([&] { ++third; });
    EXPECT_EQ(UISetting::LanguageListenerCount(), 3u);

    EXPECT_TRUE(UISetting::ChangeLanguage(kLanguageChinese));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 1);
    // The disconnected listener has left the list for good; the first and the third remain.
    EXPECT_EQ(UISetting::LanguageListenerCount(), 2u);
    // Listeners go with their connection or their id.
    closer = Connection();
    UISetting::RemoveLanguageListener(kept);
    EXPECT_EQ(UISetting::LanguageListenerCount(), 0u);
    EXPECT_TRUE(UISetting::ChangeLanguage(kLanguageEnglish));
    // The second switch calls nobody, so the sum is still 1 + 1 from the first.
    EXPECT_EQ(first + third, 2);
}

TEST_F(LanguageChange, FailedReloadKeepsTheOldChoiceAndTexts) {
    mgr->Init(false);
    Language* label = ShopLabel();
    // English is already loaded, and its own errcode stays in place. Only the switch to the base
    // folder meets the gap.
    fs::remove(dir_ / "project/Assets/Game/Config/db/errcode.csv");
    int calls = 0;
    UISetting::AddLanguageListener([&] { ++calls; });

    EXPECT_FALSE(UISetting::ChangeLanguage(kLanguageChinese));
    // A choice stored in spite of the failure would be picked up by the next language lookup.
    EXPECT_FALSE(Prefs::Get().HasKey(UISetting::kLanguagePref));
    EXPECT_EQ(UISetting::GetLanguageIdUsed(), kLanguageEnglish);
    EXPECT_EQ(TextOf(label), "Shop");
    EXPECT_EQ(ctt::queding(), "OK");
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(errors.empty());
}

TEST_F(LanguageChange, AThrowingReceiverLeavesTheOldLanguageWhole) {
    mgr->Init(false);
    Language* label = ShopLabel();
    // Set after Init, so the first load passes and only the reload throws.
    StaticDataMgr::SetReceiver("items", [](const SdTable&) { throw std::runtime_error("bad"); });

    EXPECT_FALSE(UISetting::ChangeLanguage(kLanguageChinese));
    EXPECT_EQ(StaticDataMgr::path, "db/english/");
    EXPECT_EQ(UISetting::GetLanguageIdUsed(), kLanguageEnglish);
    EXPECT_EQ(TextOf(label), "Shop");
    EXPECT_EQ(ctt::queding(), "OK");
    // Looks at the table as well, since a label that was not refreshed could show the old text
    // over a changed table.
    EXPECT_EQ(UITextSD::Get(5)->lg, "Shop");
}

TEST_F(LanguageChange, LabelsAwakeBeforeTheFirstLoadGetTheirText) {
    // Before any load a label has nothing to look up, which is no error, unlike an id absent from
    // a loaded table.
    Language* early = ShopLabel();  // no table yet: the designed text, no error
    EXPECT_EQ(TextOf(early), "designed");
    EXPECT_TRUE(errors.empty());
    mgr->Init(false);
    // The first load also refreshes labels that are already registered.
    EXPECT_EQ(TextOf(early), "Shop");
}

}  // namespace
}  // namespace qv
