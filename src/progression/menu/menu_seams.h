#pragma once
// What the main menu asks of the layers above it. Each is provided once by
// the composition root; nobody there means the documented nothing-there
// behaviour (stated per interface).
// Lifetime: see seam.h. Threading: main thread only.
#include <cstdint>

#include "platform/core/seam.h"

namespace qv {

class GameObject;

// The stamina and store side of the menu. Unprovided: an entry costs 5,
// no stamina wait is known, the stamina, first-purchase and activity
// screens do not open.
class MenuOffers {
  public:
    virtual ~MenuOffers() = default;
    virtual int StaminaCost() = 0;
    // Seconds until `points` more stamina have come back by themselves
    // (0 when none are missing).
    virtual int64_t StaminaWait(int points) = 0;
    virtual void OpenBuyStamina() = 0;
    virtual void OpenFirstPay() = 0;
    virtual void ActivityTimeUpdate() = 0;
};
QV_SEAM(MenuOffers, "the stamina cost and the stamina, first-purchase and activity screens");

// The pages of the bottom tabs that other screens own (treasure boxes, bag,
// talents). Open fills `page` (the tab's page object) when it is shown and
// returns false when it has nothing for that tab; the page then keeps its
// placeholder title. Unprovided: every such page shows its placeholder.
class MenuTabPages {
  public:
    virtual ~MenuTabPages() = default;
    virtual bool Open(int tab, GameObject* page) = 0;
};
QV_SEAM(MenuTabPages, "the pages of the treasure-box, bag and talent tabs");

// The screens behind the menu's side buttons and the red-point queries.
// A side button shows only while its screen exists (Has), so the menu never
// offers a button that can only do nothing. Unprovided: no side button and
// no red point is shown.
class MenuScreens {
  public:
    enum class Screen { Events, Bounties, IdleRewards, DaySign, Settings };
    virtual ~MenuScreens() = default;
    virtual bool Has(Screen s) = 0;
    virtual bool Open(Screen s) = 0;
    enum class Mark { BoxTab, TalentTab, BountyReward, SettingsMark, BagTab, IdleReward, DaySign };
    virtual bool Shown(Mark m) = 0;
    // The menu became visible: the screens behind it bring what they show
    // up to date (the sign-in calendar is rebuilt). Unprovided: nothing.
    virtual void MenuShown() {}
};
QV_SEAM(MenuScreens,
        "the events, bounty, idle-reward, sign-in and settings screens and red points");

inline bool MenuHasScreen(MenuScreens::Screen s) {
    MenuScreens* screens = Seam<MenuScreens>::get();
    return screens && screens->Has(s);
}

}  // namespace qv
