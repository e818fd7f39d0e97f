#pragma once
// UIPause: the pause panel. Opening it freezes the game (time scale 0) and
// lists the perks the hero took this run; resume lets play go on, abandon
// asks for confirmation and then ends the run at once without rewards.
// Every way out sets the time scale back (to the slow motion's 0.45 while
// one runs, else 1). Escape (handled by the battle screen) resumes.
// Lifetime: one object under the battle canvas, reached through `inst` (set
// when created); shown only while paused. Threading: main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

class UIPause : public Component {
  public:
    QV_COMPONENT(UIPause)
    static UIPause* inst;

    Ref<GameObject> contents, slotClass, cgame, gohome;
    std::vector<Ref<GameObject>> skillGO;
    // Slots are laid out in rows of perRow from the top left of contents.
    Vec2 slotStep{150, 150};
    int perRow = 5;

    UIPause();
    ~UIPause() override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Shows the panel and freezes the game; nothing without a panel or when
    // it is shown already.
    static void Open();
    static bool IsShown();
    // Hides the panel without touching the time scale (leaving the battle).
    static void Close();

    void OnResume();
    void OnAbandon();
    // The abandon confirmation's two answers.
    void OnAbandonConfirm();
    void OnAbandonCancel();

  private:
    void Wire();
    void ClearSlots();
    bool wired_ = false;
};

}  // namespace qv
