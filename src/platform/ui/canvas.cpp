/*
 * Converts between screen pixels and canvas units, and finds the canvas a widget belongs to. The
 * conversions share CanvasScale, so they agree only when given the same reference, which
 * ReferenceOf supplies.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace qv::ui {

// A 1080 x 2400 screen with the default reference has ratios 1 and 0.8, so the scale is 1 and the
// canvas 1080 x 2400. A reference with a side of zero or less falls back to the default.
float CanvasScale(Vec2 ref) {
    float sw = float(screen::Width()), sh = float(screen::Height());
    if (ref.x <= 0 || ref.y <= 0) ref = {kRefWidth, kRefHeight};
    return std::max(ref.x / sw, ref.y / sh);
}

Vec2 CanvasSize(Vec2 ref) {
    float s = CanvasScale(ref);
    return {float(screen::Width()) * s, float(screen::Height()) * s};
}

Vec2 ScreenToCanvas(Vec2 px, Vec2 ref) {
    return px * CanvasScale(ref);
}
Vec2 CanvasToScreen(Vec2 p, Vec2 ref) {
    return p / CanvasScale(ref);
}

Rect2 SafeAreaInCanvas(Vec2 ref) {
    SafeRect s = screen::SafeArea();
    float k = CanvasScale(ref);
    return {Vec2(s.x, s.y) * k, Vec2(s.x + s.width, s.y + s.height) * k};
}

RectTransform* CanvasRootOf(const RectTransform* rt) {
    if (!rt) return nullptr;
    auto* cur = const_cast<RectTransform*>(rt);
    while (auto* p = cur->parentRect()) cur = p;
    return cur;
}

Vec2 ReferenceOf(const RectTransform* rt) {
    RectTransform* root = CanvasRootOf(rt);
    if (root)
        if (auto* c = root->GetComponent<Canvas>();
            c && c->referenceResolution.x > 0 && c->referenceResolution.y > 0)
            return c->referenceResolution;
    return {kRefWidth, kRefHeight};
}

}  // namespace qv::ui

namespace qv {

void SafeArea::Apply() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || rt->isCanvasRoot()) return;
    Vec2 ref = ui::ReferenceOf(rt);
    Vec2 size = ui::CanvasSize(ref);
    Rect2 s = ui::SafeAreaInCanvas(ref);
    // Dividing by the canvas size gives fractions: a bottom inset of 120 on a height of 2400 puts
    // anchorMin.y at 0.05.
    rt->anchorMin = s.min / size;
    rt->anchorMax = s.max / size;
    rt->anchoredPosition = Vec2(0);
    rt->sizeDelta = Vec2(0);
}

}  // namespace qv
