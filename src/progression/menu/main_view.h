#pragma once
// MainView: the main menu between runs: the top bar (stamina, coins,
// diamonds, account level), the side buttons, the bottom tabs with their
// pages and red points. Hidden at creation and during a run.
// Lifetime: one screen in the launcher scene (`inst` set in the
// constructor). Its repeating checks are Main timers owned by its object,
// started when it shows and removed when it hides.
// Threading: main thread only.
#include <string>
#include <vector>

#include "platform/core/field_visitor.h"
#include "platform/core/signal.h"
#include "platform/ui/back_key.h"

namespace qv {

class MainView : public Component {
  public:
    QV_COMPONENT(MainView)
    static MainView* inst;

    Ref<GameObject> strength, CoinNum, DiamondNum, accountLvl, accountLvlUpPrg, events, tongji,
        offliGift, daySign, setting, firstPay, activityPay, daySignRed, bottomMenu, onBuyCoin,
        onBuyDiamond, onBuyTiLi, getTiLiCD, SettingRedPoint;
    std::vector<Ref<GameObject>> BottomMenuBoxRedPoint, BottomMenuBagRedPoint,
        BottomMenuMapRedPoint, BottomMenuInBornRedPoint;
    std::vector<Ref<GameObject>> toggles, views;
    float BuyConinPos = 0, BuyDiamondPos = 0;
    static constexpr int kTabBox = 0, kTabBag = 1, kTabMap = 2, kTabTalent = 3, kTabShop = 4;

    MainView();
    ~MainView() override;
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static bool Visible();
    // The bottom tab bar (hidden while a full-screen view such as compose
    // covers the menu).
    static void ShowTabBar(bool on);
    static void Show(bool on);
    // The side buttons are drawn above the pages: while a pop-up of a page
    // (a ModalPanel under "Pages") is up they are put away, so the pop-up
    // covers them and a tap at their place reaches the pop-up.
    void FollowPagePopups();
    // Top bar texts from the profile.
    void RefreshTop();
    void RefreshRedPoints();
    void CheckOfflRewardBtnVH();
    // Turns tab i on (the others off) and shows its page.
    void SelectTab(int i);
    int CurrentTab() const { return tab_; }
    // The coin and diamond presses: open the tab and scroll its page.
    void OnBuyCoin();
    void OnBuyDiamond();
    // Scroll bar value for a scroll target `pos` on a bar of `barSize`
    // (0 when the page does not scroll).
    static float ScrollValue(float pos, float barSize);

  private:
    void Wire();
    void TabChanged(int i, bool on);
    void ScrollTab(int tab, float pos);
    bool wired_ = false;
    Connection popups_;
    BackKey::Token backToMap_;
    int tab_ = kTabMap;
};

}  // namespace qv
