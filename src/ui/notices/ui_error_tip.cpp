/*
 * Shows a short tip that rises and then hides itself. Both onErrTip overloads end in the one that
 * fills the text and activates the object; activation runs OnEnable, which starts Rise, and Rise
 * moves the tip frame by frame through PlaceAt before calling Hide. A request by code may go to
 * the message box instead.
 */
#include "ui/notices/ui_error_tip.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "shell/text/ctt.h"
#include "shell/text/text_widget.h"
#include "ui/notices/menu_links.h"
#include "ui/notices/ui_msg_box.h"

namespace qv {

UIErrorTip* UIErrorTip::inst = nullptr;
Signal<const std::string&> UIErrorTip::shown;
Signal<int> UIErrorTip::shownCode;

UIErrorTip::UIErrorTip() {
    inst = this;
}
UIErrorTip::~UIErrorTip() {
    // Only the tip that inst still points to clears it, so a newer tip stays reachable.
    if (inst == this) inst = nullptr;
}

void UIErrorTip::Fields(FieldVisitor& v) {
    v.Field("errTex", errTex);
    v.Field("riseTime", riseTime);
    v.Field("riseDistance", riseDistance);
}

void UIErrorTip::Awake() {
    // PlaceAt measures from these resting positions, so they are taken before the first move.
    if (auto* rt = GetComponent<RectTransform>()) home_ = rt->anchoredPosition;
    homeLocal_ = transform().localPosition();
}

void UIErrorTip::PlaceAt(float up) {
    if (auto* rt = GetComponent<RectTransform>())
        rt->anchoredPosition = home_ + Vec2(0, up);
    else
        transform().setLocalPosition(homeLocal_ + Vec3(0, up, 0));
}

void UIErrorTip::OnEnable() {
    // Over everything, perk cards and dialogs included: it is drawn last.
    transform().SetAsLastSibling();
    elapsed_ = 0;
    PlaceAt(0);
    StartRoutine(Rise());
}

void UIErrorTip::OnDisable() {
    PlaceAt(0);
}

Routine UIErrorTip::Rise() {
    // With riseTime at zero or below the loop is skipped and the tip hides straight away.
    float length = std::max(riseTime, 0.f);
    while (elapsed_ < length) {
        co_await next_frame();
        elapsed_ += Engine::Get().clock().unscaledDeltaTime();
        // The share is capped at 1, so a long frame cannot overshoot. With the defaults, 0.6 of
        // 1.2 seconds gives 160 * 0.5 = 80 units.
        PlaceAt(riseDistance * std::min(elapsed_ / std::max(length, 1e-6f), 1.f));
    }
    Hide();
}

void UIErrorTip::Hide() {
    gameObject()->SetActive(false);
}

bool UIErrorTip::Visible() {
    return inst && inst->gameObject()->activeInHierarchy();
}

void UIErrorTip::onErrTip(const std::string& desc) {
    shown.Emit(desc);
    UIErrorTip* t = inst;
    if (!t) return;
    textwidget::Set(t->errTex.get(), desc);
    // Already up: only the text changes, the rise goes on (still on top of
    // whatever opened since).
    if (t->gameObject()->activeSelf()) t->transform().SetAsLastSibling();
    t->gameObject()->SetActive(true);
}

void UIErrorTip::onErrTip(int errc) {
    shownCode.Emit(errc);
    MenuLinks* menu = Seam<MenuLinks>::get();
    if (errc == kNoDiamonds && menu && menu->MainMenuVisible()) {
        UIMsgBox::ShowBuyDiamondTipBox();
        return;
    }
    onErrTip(ctt::cstr(errc));
}

}  // namespace qv
