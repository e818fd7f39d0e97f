/*
 * Decides whether a button or toggle may react, and runs its one handler from a local copy. Only
 * the click path checks this for a toggle: SetIsOn works from code on a disabled one too.
 */
#include "platform/ui/selectable.h"

#include "platform/ui/canvas_group.h"

namespace qv {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && ui::GroupInteractable(gameObject());
}

void Button::Click() {
    if (!IsInteractable() || !onClick_) return;
    auto fn = onClick_;  // the handler may replace itself or destroy the button
    fn();
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn) return;
    isOn = on;
    Refresh();
    if (notify && onChange_) {
        auto fn = onChange_;
        fn(on);
    }
}

void Toggle::Refresh() {
    if (auto* g = graphic.get()) g->SetActive(isOn);
}

}  // namespace qv
