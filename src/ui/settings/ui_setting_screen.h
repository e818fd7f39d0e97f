#pragma once
// UISettingScreen: the settings screen opened from the main menu. It flips
// the music and sound-effect switches, lists the offered languages (rows of
// "lg" in file order) and changes the language, and logs the player out by
// erasing the profile after a confirmation. Beyond those it holds the
// player's comfort settings (PlayPrefs): screen shake, a 30 or 60 fps cap,
// and a left-handed stick side.
//
// Switch buttons ("sound", "music", "shake", "leftHand") each have two
// children: "open" (shown while the switch is off) and "close" (shown while
// it is on). The fps buttons each have a child "sel" shown while theirs is
// the cap in use. The language button's child "n" shows the language in use;
// each list row's child "t" shows a language name. The list covers the
// panel; a tap beside its rows closes it without a change.
// The screen keeps no saved state of its own and never raises a red mark on
// the main menu.
//
// Lifetime: one object on the launcher canvas, reached through `inst` (set in
// the constructor); hidden until opened. Threading: main thread only.
#include <string>
#include <vector>

#include "platform/core/field_visitor.h"
#include "platform/core/signal.h"

namespace qv {

class UISettingScreen : public Component {
  public:
    QV_COMPONENT(UISettingScreen)
    static UISettingScreen* inst;

    Ref<GameObject> sound, music, close, btnLG, lgList, lgclass, btnLogout;
    std::string lgSpriteSelected = "UI/setting/lg_sel";
    std::vector<Ref<GameObject>> cloned;
    // Rows stand one under the other, this far apart (canvas units).
    float lgRowStep = 110;
    Ref<GameObject> shake, fps30, fps50, fps60, leftHand;

    UISettingScreen();
    ~UISettingScreen() override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;

    // Shows the screen (the main menu's settings button); nothing without one.
    static void Open();
    static void Close();
    static bool IsShown();
    static bool HasRedPoint() { return false; }

    // Sets every switch's children and rebuilds the language list.
    void UpdateUI();
    void UpdateLg();
    void Logout();

    // The controls, as their presses run them.
    void OnSound();
    void OnMusic();
    void OnLanguageButton();
    void OnLanguageRow(int languageId);
    void OnLogoutButton();

  private:
    void Wire();
    void ShowSwitch(const Ref<GameObject>& button, bool on);
    bool wired_ = false;
    bool listHiddenOnce_ = false;
    std::string lgSpriteNormal_;
    bool normalKnown_ = false;
    Vec2 lgFirstPos_{0, 0};
    Connection prefsChanged_;
};

}  // namespace qv
