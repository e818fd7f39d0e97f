#pragma once
// UITBoxes: the treasure-box page of the main menu's chests tab: the blue
// box (opened after a watched ad), the single box and the ten box (diamonds,
// or a free opening once a free period), and the result view of what came
// out. The rules are TBoxRules; this draws them once a second while shown.
//
// Scene objects: `blueBox` with "RemainRollTimes", "cdobj" (child text
// "Countdown"), "btnRoll", "redpoint"; `singleBox` and `tenBox` with
// "price/needDiamondCount", "btnRoll", "btnFreeRoll", "freeCD"; `result`
// "ret", "item1" (children "itemIcon" slot, "itemName", "itemDesc",
// "itemNum") and "item10" (cells "c0".."c9", each a slot with "name").
//
// Lifetime: one page under the menu's chests tab (`inst` while it exists).
// Threading: main thread only.
#include <vector>

#include "economy/tboxes/tbox_rules.h"
#include "platform/core/fields.h"

namespace qv {

class UITBoxes : public Component {
  public:
    QV_COMPONENT(UITBoxes)
    static UITBoxes* inst;

    Ref<GameObject> blueBox, singleBox, tenBox, result;

    UITBoxes();
    ~UITBoxes() override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Redraws the three boxes (counts, countdowns, prices, buttons).
    void Refresh();
    void OnBlueRoll();
    void OnPaidRoll(int box);
    void OnFreeRoll(int box);
    void ShowResult(const std::vector<TBoxPrize>& prizes, bool ten);
    // Any box can be opened without paying (the chests tab's red point).
    static bool HasRedPoint();

  private:
    bool wired_ = false;
    void Wire();
};

}  // namespace qv
