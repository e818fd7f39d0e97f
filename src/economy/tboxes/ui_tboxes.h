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
// "itemNum"), "item10" (cells "c0".."c9", each a slot with "name" and
// "eff"), the box pictures `boxAni` 0 (blue) and 1 (golden) that its
// Animation shakes ("tbox", "tbox2", "tbox10", the last firing "eff"), and
// `DownAnchor`, where the box's roll button sits while its prizes show.
// The open sound `OpenBoxSound` plays `OpenBoxSoundDelay` seconds after a
// view opens. A paid opening locks its roll button for two seconds (also
// checked by the handler itself); hiding the page lifts the lock.
//
// Lifetime: one page under the menu's chests tab (`inst` while it exists).
// Threading: main thread only.
#include <string>
#include <vector>

#include "economy/tboxes/tbox_rules.h"
#include "platform/core/field_visitor.h"

namespace qv {

class UITBoxes : public Component {
  public:
    QV_COMPONENT(UITBoxes)
    static UITBoxes* inst;

    Ref<GameObject> blueBox, singleBox, tenBox, result;
    Ref<GameObject> boxAni0, boxAni1, DownAnchor;
    std::string OpenBoxSound = "sound/open_box";
    float OpenBoxSoundDelay = 1.f;
    static constexpr float kRollLock = 2.f;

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
    // The result view for box 1 (blue), 2 or 3; `rollButton` (or none) is
    // shown in the view until it hides.
    void ShowResult(const std::vector<TBoxPrize>& prizes, int box, GameObject* rollButton);
    // Lights the "eff" of every ten-result cell (the ten-box animation's end).
    void ShowItem10ItemEff();
    // The view hid: its effects off, the borrowed roll button back home.
    void OnResultHidden();
    bool RollLocked(int box) const { return locked_[size_t(box & 3)]; }
    // Any box can be opened without paying (the chests tab's red point).
    static bool HasRedPoint();

  private:
    bool wired_ = false;
    void Wire();
    void ResetResult();
    void Lock(int box, bool on);
    GameObject* RollButton(int box) const;
    bool locked_[4] = {};
    Ref<GameObject> rollBtn_[4];
    // The roll button shown in the result view and where it came from.
    Ref<GameObject> attached_, attachedParent_;
    int attachedIndex_ = 0;
    Vec2 attachedPos_{0};
};

}  // namespace qv
