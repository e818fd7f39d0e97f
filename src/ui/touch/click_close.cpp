/*
 * Both components use one helper, which stores the hiding callback in the widget's PointerClickEL
 * and replaces any onClick set earlier.
 */
#include "ui/touch/click_close.h"

#include "ui/touch/pointer_click_el.h"

namespace qv {

namespace {
void HideOnClick(GameObject* go) {
    PointerClickEL::Get(go)->onClick = [](GameObject* g, const PointerData&) {
        if (g) g->SetActive(false);
    };
}
}  // namespace

void ClickClose::Start() {
    HideOnClick(gameObject());
}
void TouchHide::Start() {
    HideOnClick(gameObject());
}

}  // namespace qv
