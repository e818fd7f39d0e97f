#pragma once
// UIJieShuan: the settlement screen shown when a chapter run ends by a fall
// or by clearing its last level. It lists the account level, the chapter
// and the level reached, the items and coins gathered (the run totals kept
// by BattleRun) and a win or fail picture. Close tears the run down
// (BattleRun::ExitBattle); the ad bonus gives a tenth of the gains once.
// Lifetime: one object under the battle canvas, reached through `inst` (set
// when created); hidden during play. Threading: main thread only.
#include <functional>
#include <string>
#include <vector>

#include "battle/settle/settle_list.h"
#include "platform/core/field_visitor.h"

namespace qv {

class UIJieShuan : public Component {
  public:
    QV_COMPONENT(UIJieShuan)
    static UIJieShuan* inst;

    // Item images; each has its count badge (a text) as first child.
    std::vector<Ref<GameObject>> images;
    Ref<GameObject> playerLvl, chapter, lvl, exp, win, fail, btnClose, adClose;
    std::string CoinSprite = "UI/icons/coin";

    UIJieShuan();
    ~UIJieShuan() override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Shows the screen (the level run schedules it after a fall or the
    // last clear).
    static void DelayShowJieShuan();
    static bool IsShown();

    void OnClose();
    void OnAdBonus();
    bool bonusTaken() const { return bonusTaken_; }

    // The run totals as the screen lists them (items in the run's order).
    static settle::ItemCounts ItemTotals();

  private:
    void Wire();
    void Fill();
    void GrantBonus();
    bool wired_ = false;
    bool bonusTaken_ = false;
    bool waitingAd_ = false;
    int epoch_ = 0;
};

}  // namespace qv
