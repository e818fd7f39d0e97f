/*
 * Scrolls by adding to the content's anchoredPosition, and works out the scroll position from the
 * rectangles each time instead of storing it. A drag, a linked bar or a call to
 * SetNormalizedPosition shifts the content, then runs Clamp, then Changed, which sizes the bars,
 * hands them the position and may call the handler. LateUpdate takes the last two steps without
 * the handler when a size has changed.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace qv {

RectTransform* ScrollView::view() const {
    if (auto* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

// Gives both rectangles in the viewport's local space. It fails unless the content's parent
// rectangle is the view, and callers then leave the content where it is.
bool ScrollView::Bounds(Rect2& vr, Rect2& cr) const {
    RectTransform* v = view();
    RectTransform* c = content.get();
    if (!v || !c || c->parentRect() != v) return false;
    vr = v->rect();
    Affine2 m;
    Rect2 r;
    c->Place(Affine2{}, vr, m, r);
    Vec2 a = m.Apply(r.min), b = m.Apply(r.max);
    // Sorting the mapped corners keeps min at or below max even when the transform mirrors the
    // content.
    cr = {glm::min(a, b), glm::max(a, b)};
    return true;
}

void ScrollView::Clamp() {
    Rect2 vr, cr;
    if (!Bounds(vr, cr)) return;
    RectTransform* c = content.get();
    for (int a = 0; a < 2; ++a) {
        // With a view from 0 to 100 and content from 20 to 320, the shift is -20 and the content
        // ends at 0 to 300.
        float cs = cr.size()[a], vs = vr.size()[a], shift = 0;
        if (cs <= vs)
            shift = a == 1 ? vr.max[a] - cr.max[a] : vr.min[a] - cr.min[a];
        else if (cr.min[a] > vr.min[a])
            shift = vr.min[a] - cr.min[a];
        else if (cr.max[a] < vr.max[a])
            shift = vr.max[a] - cr.max[a];
        c->anchoredPosition[a] += shift;
    }
}

Vec2 ScrollView::normalizedPosition() const {
    Rect2 vr, cr;
    if (!Bounds(vr, cr)) return Vec2(0);
    // An axis whose content fits reports its resting place, left or top. Otherwise, a view 0 to
    // 100 over content -50 to 250 gives 50 / 200 = 0.25.
    Vec2 out(0, 1);
    for (int a = 0; a < 2; ++a) {
        float span = cr.size()[a] - vr.size()[a];
        if (span > 0) out[a] = std::clamp((vr.min[a] - cr.min[a]) / span, 0.f, 1.f);
    }
    return out;
}

void ScrollView::SetNormalizedPosition(Vec2 p, bool notify) {
    Rect2 vr, cr;
    if (!Bounds(vr, cr) || !std::isfinite(p.x) || !std::isfinite(p.y)) return;
    for (int a = 0; a < 2; ++a) {
        float span = cr.size()[a] - vr.size()[a];
        if (span <= 0) continue;
        float want = vr.min[a] - std::clamp(p[a], 0.f, 1.f) * span;  // new content min
        content.get()->anchoredPosition[a] += want - cr.min[a];
    }
    Clamp();
    Changed(notify);
}

void ScrollView::Start() {
    Clamp();
    // The handlers hold a Ref and test it on each call, since a bar on another object can outlive
    // this view. Each one changes its own axis and passes the other back as it stands.
    Ref<ScrollView> self(this);
    if (auto* sb = verticalScrollbar.get())
        sb->SetOnValueChanged([self](float v) {
            if (auto* s = self.get()) s->SetNormalizedPosition({s->normalizedPosition().x, v});
        });
    if (auto* sb = horizontalScrollbar.get())
        sb->SetOnValueChanged([self](float v) {
            if (auto* s = self.get()) s->SetNormalizedPosition({v, s->normalizedPosition().y});
        });
    Changed(false);
}

void ScrollView::OnDrag(const PointerData& e) {
    RectTransform* v = view();
    RectTransform* c = content.get();
    if (!v || !c) return;
    // Both ends of the movement are mapped to local space, so the content keeps pace with the
    // pointer when the canvas is scaled.
    Vec2 now, before;
    if (!v->ScreenToLocal(e.position, now) || !v->ScreenToLocal(e.position - e.delta, before))
        return;
    Vec2 d = now - before;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    c->anchoredPosition += d;
    Clamp();
    Changed(true);
}

void ScrollView::SizeBars(const Rect2& vr, const Rect2& cr) {
    lastView_ = vr.size();
    lastContent_ = cr.size();
    ScrollBar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    const float least = std::isfinite(minHandleSize) ? std::clamp(minHandleSize, 0.f, 1.f) : 0.f;
    for (int a = 0; a < 2; ++a) {
        ScrollBar* sb = bars[a];
        if (!sb) continue;
        const float cs = cr.size()[a], vs = vr.size()[a];
        const bool fits = !(cs > vs) || vs <= 0;
        // A bar on the list's own object stays (hiding it would hide the list).
        GameObject* g = sb->gameObject();
        if (g != gameObject() && g->activeSelf() == fits) g->SetActive(!fits);
        // A view of 100 over content of 4000 gives 0.025, which the default minHandleSize raises
        // to 0.05.
        if (!fits) sb->SetSize(std::max(vs / cs, least));
    }
}

void ScrollView::LateUpdate() {
    Rect2 vr, cr;
    if (!Bounds(vr, cr) || (vr.size() == lastView_ && cr.size() == lastContent_)) return;
    Clamp();
    Changed(false);
}

void ScrollView::Changed(bool notify) {
    Rect2 vr, cr;
    if (Bounds(vr, cr)) SizeBars(vr, cr);
    Vec2 p = normalizedPosition();
    // The bars are set without notify, because their handlers call SetNormalizedPosition, which
    // leads back here.
    if (auto* sb = verticalScrollbar.get()) sb->SetValue(p.y, false);
    if (auto* sb = horizontalScrollbar.get()) sb->SetValue(p.x, false);
    if (notify && onChange_) {
        auto fn = onChange_;
        fn(p);
    }
}

}  // namespace qv
