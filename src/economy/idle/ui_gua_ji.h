#pragma once
// UIGuaJi: the idle-reward screen. While the reward is not yet due it shows
// the wait ("timeReward" with child text "t") and redraws every 1.1 s; once
// due it rolls the pieces, shows one icon each (copies of `itemClass` beside
// it) and offers exactly those and the coins on `reward`. Every drawing
// clears the icons of the one before, and hiding the screen clears them and
// cancels the pending redraw. Closing without collecting drops the roll.
// Scene objects: itemClass, time, coinTime, reward, timeReward, close.
// Lifetime: one screen on the launcher canvas (`inst` while it exists).
// Threading: main thread only.
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

class UIGuaJi : public Component {
  public:
    QV_COMPONENT(UIGuaJi)
    static UIGuaJi* inst;

    Ref<GameObject> itemClass, time, coinTime, reward, timeReward, close;
    std::vector<Ref<GameObject>> icons;
    // The icons stand in rows of `iconColumns`, `iconStep` apart, from the
    // template's place.
    int iconColumns = 12;
    float iconStep = 68;
    // What `reward` pays, from the last drawing.
    std::vector<int32_t> equips, mats;
    int32_t coins = 0;
    uint32_t carry = 0;  // the part of a piece this collection leaves over

    // Shows and draws the screen when the talent is learned.
    static void Show();

    UIGuaJi();
    ~UIGuaJi() override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateUI();

  private:
    bool wired_ = false;
    void ClearIcons();
};

}  // namespace qv
