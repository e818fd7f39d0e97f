/*
 * Computes where a widget's rectangle lies by resolving its parent chain on each call, with
 * nothing cached here. Resolve climbs to the canvas root, whose rectangle is the whole canvas, and
 * Place then adds one level at a time on the way back. The corner, hit and point conversions start
 * from Resolve and use its mapping or the inverse.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/core/det_math.h"
#include "platform/ui/canvas.h"

namespace qv {

// Moves the lower-left corner and keeps the upper-right one. With pivot 0.5 and size 100, moving
// the corner by 10 gives size 90 and shifts the position by 5.
void RectTransform::setOffsetMin(Vec2 v) {
    Vec2 d = v - offsetMin();
    sizeDelta -= d;
    anchoredPosition += d * (Vec2(1) - pivot);
}

void RectTransform::setOffsetMax(Vec2 v) {
    Vec2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += d * pivot;
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

namespace {
// Rotation about z of a quaternion, as the angle of the rotated x axis.
float AngleZ(const Quat& q) {
    Vec3 x = q * Vec3(1, 0, 0);
    // An x axis turned fully along z has no angle in the plane, so 0 is used.
    if (std::fabs(x.x) < 1e-9f && std::fabs(x.y) < 1e-9f) return 0;
    return det::Atan2(x.y, x.x);
}
}  // namespace

void RectTransform::Place(const Affine2& parentToCanvas, const Rect2& pr, Affine2& toCanvas,
                          Rect2& r) const {
    Vec2 ps = pr.size();
    Vec2 aMin = pr.min + anchorMin * ps;
    Vec2 aMax = pr.min + anchorMax * ps;
    // A parent 400 wide with anchors 0.25 to 0.75 and a sizeDelta of 20 gives 200 + 20 = 220.
    Vec2 size = (aMax - aMin) + sizeDelta;
    Vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    // The pivot lies at the local origin, so rotation and scale act about it.
    r.min = -pivot * size;
    r.max = (Vec2(1) - pivot) * size;
    const Transform& tf = gameObject()->transform();
    Vec3 s = tf.localScale();
    toCanvas = parentToCanvas * Affine2::Translate(pivotPos) *
               Affine2::RotateScale(AngleZ(tf.localRotation()), Vec2(s.x, s.y));
}

void RectTransform::Resolve(Affine2& toCanvas, Rect2& r) const {
    const RectTransform* p = parentRect();
    if (!p) {
        toCanvas = Affine2{};
        r = {Vec2(0), ui::CanvasSize(ui::ReferenceOf(this))};
        return;
    }
    Affine2 pm;
    Rect2 prc;
    p->Resolve(pm, prc);
    Place(pm, prc, toCanvas, r);
}

Rect2 RectTransform::rect() const {
    Affine2 m;
    Rect2 r;
    Resolve(m, r);
    return r;
}

void RectTransform::GetCanvasCorners(Vec2 out[4]) const {
    Affine2 m;
    Rect2 r;
    Resolve(m, r);
    out[0] = m.Apply(r.min);
    out[1] = m.Apply({r.min.x, r.max.y});
    out[2] = m.Apply(r.max);
    out[3] = m.Apply({r.max.x, r.min.y});
}

bool RectTransform::CanvasToLocal(Vec2 canvasPt, Vec2& local) const {
    Affine2 m, inv;
    Rect2 r;
    Resolve(m, r);
    if (!m.Inverse(inv)) return false;
    local = inv.Apply(canvasPt);
    return true;
}

bool RectTransform::ContainsCanvasPoint(Vec2 canvasPt) const {
    Affine2 m, inv;
    Rect2 r;
    Resolve(m, r);
    if (!m.Inverse(inv)) return false;
    return r.Contains(inv.Apply(canvasPt));
}

bool RectTransform::ScreenToLocal(Vec2 screenPt, Vec2& local) const {
    return CanvasToLocal(ui::ScreenToCanvas(screenPt, ui::ReferenceOf(this)), local);
}

}  // namespace qv
