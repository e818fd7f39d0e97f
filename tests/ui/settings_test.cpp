// The settings screen built from its shipped template over the real language
// tables (development mode reads the plain CSV), with the message box and the
// error tip, a recording audio output and a private preferences folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "notice_fixture.h"
#include "platform/core/locale.h"
#include "platform/core/prefs.h"
#include "platform/ui/image.h"
#include "shell/audio_mgr.h"
#include "shell/play_prefs.h"
#include "shell/text/language.h"
#include "shell/text/language_sd.h"
#include "shell/text/ui_setting.h"
#include "support/fake_audio_out.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_msg_box.h"
#include "ui/settings/profile_erase.h"
#include "ui/settings/register_settings.h"
#include "ui/settings/ui_setting_screen.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Takes the place of the real erase, so a logout in these tests deletes nothing and can be
// counted. With canRestart left false, StartAfresh reports that the game cannot start over, which
// leads to the restart dialog; a test sets it to true to take the other path.
class CountingErase : public ProfileErase {
  public:
    int calls = 0, restarts = 0;
    bool canRestart = false;
    void EraseProfile() override { ++calls; }
    bool StartAfresh() override {
        ++restarts;
        return canRestart;
    }
};

class Settings : public testing::NoticeTest {
  protected:
    // The order matters here. The data folder, development mode and system language are set before
    // the base class builds Main, so whatever starts there already sees the private folder and
    // Chinese. The process id in the folder name keeps test processes running side by side out of
    // each other's preferences.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qv_settings_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        oldData_ = paths::DataDir();
        oldDev_ = paths::DevMode();
        paths::SetDataDir(dir_.string());
        paths::SetDevMode(true);
        // The preference store outlives a single test, so it is read again after the folder
        // switch; otherwise it would still hold values from the previous folder.
        Prefs::Get().Reload();
        SetSystemLanguageOverride(kLanguageChinese);
        // The base SetUp replaces the resource roots with its own single one, so the longer list
        // below has to be set after this call. The base has also remembered the former roots by
        // then, and its TearDown puts them back.
        NoticeTest::SetUp();
        RegisterSettingsComponents();
        // The built sounds live with the built resources.
        Resources::Get().SetRoots({std::string(QV_SOURCE_DIR) + "/Assets/Game/Resources/",
                                   std::string(QV_RES_DIR) + "/"});
        // The recording output goes in before the AudioMgr component exists, so that the manager
        // meets it from its first frame. The returned state is shared, which lets the tests read
        // it directly.
        audio = testing::FakeAudioOut::Install();
        AudioMgr::ResetSwitches();
        mgr = engine.Create("audio")->AddComponent<AudioMgr>();
        data = engine.Create("data")->AddComponent<StaticDataMgr>();
        data->Init(false);
        box = Load("UI/UIMsgBox");
        tip = Load("UI/UIErrorTip");
        screenGO = Load("UI/UISetting");
        screen = screenGO->GetComponent<UISettingScreen>();
        // One frame runs with the whole scene in place, then the log is emptied, so a later check
        // of errors sees only what the test itself caused.
        engine.Frame(kDt);
        errors.clear();
    }
    // Undoes the static state, which would otherwise reach the next test because it does not
    // belong to the engine member. The preferences are reloaded only after the old folder is back,
    // and the private folder is deleted last, when the store no longer points to it.
    void TearDown() override {
        UIMsgBox::SetOnChkBtnClose(true);
        AudioMgr::ResetSwitches();
        AudioOut::Use(nullptr);
        SetSystemLanguageOverride(-1);
        UISetting::ClearLanguageListeners();
        NoticeTest::TearDown();
        paths::SetDataDir(oldData_);
        paths::SetDevMode(oldDev_);
        Prefs::Get().Reload();
        fs::remove_all(dir_);
    }
    GameObject* F(const char* path) { return screenGO->Find(path); }
    // A path that is not found counts as not shown, and a child that is active itself still counts
    // as hidden while a parent is inactive.
    bool On(const char* path) { return F(path) && F(path)->activeInHierarchy(); }
    // Counts direct children by their own active flag, so the result does not depend on whether
    // the list around them is open.
    int ShownRows() {
        int n = 0;
        for (GameObject* c : F("Panel/lgList/rows")->children())
            if (c->activeSelf()) ++n;
        return n;
    }

    fs::path dir_;
    std::string oldData_;
    bool oldDev_ = false;
    std::shared_ptr<testing::FakeAudioOut::State> audio;
    AudioMgr* mgr = nullptr;
    StaticDataMgr* data = nullptr;
    CountingErase erase;
    // Declared after erase on purpose: members are destroyed in reverse order, so the seam lets go
    // of the pointer before the object it points to is gone.
    ScopedSeam<ProfileErase> eraseProvided{&erase};
    GameObject *box = nullptr, *tip = nullptr, *screenGO = nullptr;
    UISettingScreen* screen = nullptr;
};

TEST_F(Settings, SwitchesShowTheirStateAndFlipTheAudio) {
    UISettingScreen::Open();
    ASSERT_TRUE(UISettingScreen::IsShown());
    EXPECT_FALSE(UISettingScreen::HasRedPoint());
    EXPECT_EQ(audio->effects.size(), 1u);  // the page sound
    // The state is read from the audio and preference code and not from the screen, so a button
    // that only redraws itself fails. Lambdas without captures convert to the plain function
    // pointer.
    struct Case {
        const char* button;
        bool (*state)();
    } cases[] = {{"Panel/soundRow/sound", [] { return AudioMgr::SoundEnable; }},
                 {"Panel/musicRow/music", [] { return AudioMgr::MusicEnable(); }},
                 {"Panel/shakeRow/shake", [] { return PlayPrefs::ScreenShake(); }},
                 {"Panel/leftHandRow/leftHand", [] { return PlayPrefs::LeftHanded(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string b = c.button;
        const bool before = c.state();
        // The close child is shown while the switch is on and the open child while it is off.
        // Screen shake, for instance, starts on: close is visible, and after the click only open
        // is.
        EXPECT_EQ(On((b + "/close").c_str()), before);
        EXPECT_EQ(On((b + "/open").c_str()), !before);
        Click(F(c.button));
        EXPECT_EQ(c.state(), !before);
        EXPECT_EQ(On((b + "/close").c_str()), !before);
        EXPECT_EQ(On((b + "/open").c_str()), before);
    }
    // Sound off: effects are silent. Music off: the track is paused.
    const size_t effects = audio->effects.size();
    AudioMgr::PlayUIBtnDownSound();
    // The count was taken after the flips, so sounds played by the clicks above do not matter;
    // only the one asked for here could raise it.
    EXPECT_EQ(audio->effects.size(), effects);
    EXPECT_TRUE(audio->paused);
    // The comfort settings are preferences: they survive a restart.
    Prefs::Get().Save();
    Prefs::Get().Reload();
    EXPECT_FALSE(PlayPrefs::ScreenShake());
    EXPECT_TRUE(PlayPrefs::LeftHanded());
}

TEST_F(Settings, FrameCapChoosesThirtyFiftyOrSixtyAndTheRateInForceIsLit) {
    UISettingScreen::Open();
    // Never chosen: the start-up rate is in force and lit.
    EXPECT_FALSE(On("Panel/fpsRow/fps30/sel"));
    EXPECT_TRUE(On("Panel/fpsRow/fps50/sel"));
    EXPECT_FALSE(On("Panel/fpsRow/fps60/sel"));
    EXPECT_EQ(PlayPrefs::TargetFrameRate(), 50);
    Click(F("Panel/fpsRow/fps30"));
    EXPECT_TRUE(On("Panel/fpsRow/fps30/sel"));
    EXPECT_FALSE(On("Panel/fpsRow/fps50/sel"));
    // Read from the engine clock, which shows that the click takes effect at once and is not
    // merely stored for the next start.
    EXPECT_EQ(engine.clock().targetFrameRate(), 30);
    Click(F("Panel/fpsRow/fps60"));
    EXPECT_FALSE(On("Panel/fpsRow/fps30/sel"));
    EXPECT_TRUE(On("Panel/fpsRow/fps60/sel"));
    EXPECT_EQ(engine.clock().targetFrameRate(), 60);
    // 45 is not one of the three offered rates, so it is refused and the cap chosen before, 60,
    // stays.
    EXPECT_FALSE(PlayPrefs::SetFrameCap(45));
    EXPECT_EQ(PlayPrefs::FrameCap(), 60);
    Click(F("Panel/fpsRow/fps50"));
    EXPECT_TRUE(On("Panel/fpsRow/fps50/sel"));
    EXPECT_FALSE(On("Panel/fpsRow/fps60/sel"));
    EXPECT_EQ(engine.clock().targetFrameRate(), 50);
}

TEST_F(Settings, EveryChoiceIsOnDiskAtOnceWithoutAQuit) {
    // A phone may end the game without a quit: what the store read back from
    // its file (nothing saved it otherwise) is what the player chose.
    UISettingScreen::Open();
    // One click on each button gives a value that differs from the starting one: sound, music and
    // shake go from on to off, left hand from off to on, and the rate from 50 to 30. A choice that
    // missed the file would therefore show up after the reload.
    for (const char* b : {"Panel/soundRow/sound", "Panel/musicRow/music", "Panel/shakeRow/shake",
                          "Panel/fpsRow/fps30", "Panel/leftHandRow/leftHand"})
        Click(F(b));
    Prefs::Get().Reload();
    EXPECT_FALSE(PlayPrefs::Sound());
    EXPECT_FALSE(PlayPrefs::Music());
    EXPECT_FALSE(PlayPrefs::ScreenShake());
    EXPECT_EQ(PlayPrefs::FrameCap(), 30);
    EXPECT_TRUE(PlayPrefs::LeftHanded());
}

TEST_F(Settings, LanguageListNeverDuplicatesAndTheSameLanguageChangesNothing) {
    UISettingScreen::Open();
    EXPECT_FALSE(On("Panel/lgList"));
    const size_t langs = LanguageSD::alls.size();
    // With a single language the template row would be the whole list, and no left-over row could
    // be noticed.
    ASSERT_GE(langs, 2u);
    // The second pass clicks the button while the list is already open: it must stay open and be
    // rebuilt. With two languages, a row left from the first pass would make the count three.
    for (int i = 0; i < 2; ++i) {
        Click(F("Panel/lgRow/btnLG"));
        engine.Frame(kDt);  // rows of the last build go at the end of the frame
        EXPECT_TRUE(On("Panel/lgList"));
        EXPECT_EQ(ShownRows(), int(langs));
    }
    // The template row is the first language (Chinese, in use here).
    GameObject* first = F("Panel/lgList/rows/row");
    EXPECT_EQ(first->GetComponent<Image>()->sprite, screen->lgSpriteSelected);
    EXPECT_EQ(TextOf(F("Panel/lgRow/btnLG/n")), LanguageSD::alls[0].na);
    int listenerCalls = 0;
    // The lambda refers to a local of this test; TearDown clears the listeners so that no later
    // test can call it.
    UISetting::AddLanguageListener([&] { ++listenerCalls; });
    Click(first);
    EXPECT_TRUE(On("Panel/lgList"));  // stays open
    EXPECT_EQ(listenerCalls, 0);
    EXPECT_EQ(UISetting::GetLanguageIdUsed(), kLanguageChinese);
    // A tap beside the rows closes it, still without a change.
    Click(F("Panel/lgList"));
    EXPECT_FALSE(On("Panel/lgList"));
    EXPECT_EQ(listenerCalls, 0);
    EXPECT_EQ(UISetting::GetLanguageIdUsed(), kLanguageChinese);
}

TEST_F(Settings, ChangingTheLanguageRefreshesEveryLabel) {
    UISettingScreen::Open();
    // Chinese comes from the system language override in SetUp, as the private folder holds no
    // earlier choice.
    EXPECT_EQ(TextOf(F("Panel/Title")), "设置");
    int listenerCalls = 0;
    UISetting::AddLanguageListener([&] { ++listenerCalls; });
    Click(F("Panel/lgRow/btnLG"));
    engine.Frame(kDt);
    GameObject* english = nullptr;
    // The row is found by its label, so the test does not depend on the order of the language
    // table.
    for (GameObject* c : F("Panel/lgList/rows")->children())
        if (c->activeSelf() && TextOf(c->Find("t")) == "English") english = c;
    ASSERT_NE(english, nullptr);
    Click(english);
    EXPECT_EQ(UISetting::GetLanguageIdUsed(), kLanguageEnglish);
    EXPECT_FALSE(On("Panel/lgList"));
    // Exactly one call for one change: a listener called once per refreshed label would fail here.
    EXPECT_EQ(listenerCalls, 1);
    EXPECT_EQ(TextOf(F("Panel/Title")), "Settings");
    EXPECT_EQ(TextOf(F("Panel/soundRow/label")), "Sound");
    EXPECT_EQ(TextOf(F("Panel/lgRow/btnLG/n")), "English");
}

TEST_F(Settings, LogoutErasesThenStartsAfreshWithoutARestartDialog) {
    // StartAfresh now answers true, so the logout ends there and the box has nothing more to ask.
    erase.canRestart = true;
    UISettingScreen::Open();
    Click(F("Panel/btnLogout"));
    Click(box->Find("ChkBoxTwoBtn/btn"));
    EXPECT_EQ(erase.calls, 1);
    EXPECT_EQ(erase.restarts, 1);
    EXPECT_FALSE(box->Find("ChkBox")->activeInHierarchy()) << "no restart dialog";
}

// Where the game cannot start afresh, the player is asked to restart.
TEST_F(Settings, LogoutAsksThenErasesAndTheRestartDialogNeverCloses) {
    UISettingScreen::Open();
    Click(F("Panel/btnLogout"));
    GameObject* two = box->Find("ChkBoxTwoBtn");
    ASSERT_TRUE(two->activeInHierarchy());
    // Opening the question alone must not erase anything; the count may rise only after the
    // confirming button.
    EXPECT_EQ(erase.calls, 0);
    Click(two->Find("btn2"));  // cancel
    EXPECT_EQ(erase.calls, 0);

    Click(F("Panel/btnLogout"));
    Click(two->Find("btn"));
    EXPECT_EQ(erase.calls, 1);
    GameObject* one = box->Find("ChkBox");
    ASSERT_TRUE(one->activeInHierarchy());
    // Several taps show that the dialog holds for good and not just once. Each tap raises the
    // error tip with the dialog's own text instead of closing it.
    for (int i = 0; i < 3; ++i) {
        Click(one->Find("btn"));
        EXPECT_TRUE(one->activeInHierarchy());
        EXPECT_TRUE(UIErrorTip::Visible());
        EXPECT_EQ(TextOf(tip->Find("t")), TextOf(one->Find("c")));
    }
    // The message part is evaluated only when the check fails, so errors[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(errors.empty()) << errors[0];
}

}  // namespace
}  // namespace qv
