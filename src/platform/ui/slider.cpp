/*
 * Turns pointer positions into values, and values into anchors for the fill and handle rectangles.
 * In both widgets FromPointer maps the screen point to 0 to 1 along the widget's own rectangle,
 * SetValue clamps and stores the result, Refresh places the parts, and the handler runs last.
 * Interactability is tested in FromPointer alone, so code can still set the value of a disabled
 * widget.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/ui/canvas_group.h"

namespace qv {

SlideAxis SlideAxis::Parse(const std::string& s) {
    if (s == "right_to_left") return {0, true};
    if (s == "bottom_to_top") return {1, false};
    if (s == "top_to_bottom") return {1, true};
    // Any other string, misspelt ones included, means left to right, and no error is logged.
    return {0, false};
}

namespace {
// Position of a screen point along a rectangle as 0 to 1.
bool AlongRect(const RectTransform* rt, Vec2 screen, SlideAxis ax, float& t) {
    // On failure `t` is left unset, so callers must test the result before they read it.
    Vec2 local;
    if (!rt || !rt->ScreenToLocal(screen, local)) return false;
    Rect2 r = rt->rect();
    float len = r.size()[ax.axis];
    if (len <= 0) return false;
    t = std::clamp((local[ax.axis] - r.min[ax.axis]) / len, 0.f, 1.f);
    if (ax.reversed) t = 1 - t;
    return true;
}

// Anchors a bar from `from` to `to` along the axis, filling the cross axis.
// A fill takes exactly its anchors; a handle keeps its own length.
void PlaceBar(RectTransform* rt, SlideAxis ax, float from, float to, bool keepLength) {
    if (!rt) return;
    // Mirroring also swaps the ends, so `from` stays the lower one: 0 to 0.3 becomes 0.7 to 1. The
    // pair holds both new values before either variable is overwritten.
    if (ax.reversed) std::tie(from, to) = std::pair(1 - to, 1 - from);
    Vec2 mn(0), mx(1);
    mn[ax.axis] = from;
    mx[ax.axis] = to;
    rt->anchorMin = mn;
    rt->anchorMax = mx;
    rt->anchoredPosition = Vec2(0);
    Vec2 sd(0);
    if (keepLength) sd[ax.axis] = rt->sizeDelta[ax.axis];
    rt->sizeDelta = sd;
}
}  // namespace

void Slider::Fields(FieldVisitor& v) {
    v.Field("minValue", minValue);
    v.Field("maxValue", maxValue);
    v.Field("value", value);
    v.Field("wholeNumbers", wholeNumbers);
    v.Field("interactable", interactable);
    v.Field("direction", direction);
    v.Field("fillRect", fillRect);
    v.Field("handleRect", handleRect);
}

bool Slider::IsInteractable() const {
    return interactable && isActiveAndEnabled() && ui::GroupInteractable(gameObject());
}

void Slider::Awake() {
    // Fields stores the loaded value as it is, so it is brought into range here, without calling
    // the handler.
    SetValue(value, false);
    Refresh();
}

void Slider::SetValue(float v, bool notify) {
    if (!std::isfinite(v)) return;
    // The limits may be given in reverse order, and std::clamp needs the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // An unchanged value still redraws, since the limits or direction may have changed, but does
    // not call the handler.
    if (v == value) return Refresh();
    value = v;
    Refresh();
    if (notify && onChange_) {
        auto fn = onChange_;
        fn(v);
    }
}

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
    // Reversed limits work too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25. Equal limits
    // would divide by zero, so they give 0.
    return span == 0 ? 0 : std::clamp((value - minValue) / span, 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t, bool notify) {
    SetValue(minValue + (maxValue - minValue) * t, notify);
}

void Slider::FromPointer(Vec2 screen) {
    float t;
    if (IsInteractable() &&
        AlongRect(GetComponent<RectTransform>(), screen, SlideAxis::Parse(direction), t))
        SetNormalizedValue(t);
}

void Slider::Refresh() {
    SlideAxis ax = SlideAxis::Parse(direction);
    float t = normalizedValue();
    PlaceBar(fillRect.get(), ax, 0, t, false);
    PlaceBar(handleRect.get(), ax, t, t, true);
}

void ScrollBar::Fields(FieldVisitor& v) {
    v.Field("value", value);
    v.Field("size", size);
    v.Field("interactable", interactable);
    v.Field("direction", direction);
    v.Field("handleRect", handleRect);
}

bool ScrollBar::IsInteractable() const {
    return interactable && isActiveAndEnabled() && ui::GroupInteractable(gameObject());
}

void ScrollBar::Awake() {
    // This test comes first because clamping does not remove a NaN.
    if (!std::isfinite(size)) size = 0.2f;
    size = std::clamp(size, 0.f, 1.f);
    Refresh();
}

void ScrollBar::SetValue(float v, bool notify) {
    if (!std::isfinite(v)) return;
    v = std::clamp(v, 0.f, 1.f);
    if (v == value) return Refresh();
    value = v;
    Refresh();
    if (notify && onChange_) {
        auto fn = onChange_;
        fn(v);
    }
}

void ScrollBar::SetSize(float s) {
    if (!std::isfinite(s)) return;
    size = std::clamp(s, 0.f, 1.f);
    Refresh();
}

void ScrollBar::FromPointer(Vec2 screen) {
    float t;
    if (!IsInteractable() ||
        !AlongRect(GetComponent<RectTransform>(), screen, SlideAxis::Parse(direction), t))
        return;
    // Centre the handle on the pointer.
    float s = std::clamp(size, 0.f, 1.f);
    // Solves Refresh's placement for the value: the handle's centre lies at value * (1 - s) + s /
    // 2. With s = 0.2, a press at 0.5 gives 0.4 / 0.8 = 0.5, and one at 0.05 gives a negative
    // number that SetValue clamps to 0. A full-length handle has no room to move and would divide
    // by zero.
    SetValue(s >= 1 ? 0 : (t - s / 2) / (1 - s));
}

void ScrollBar::Refresh() {
    float s = std::clamp(size, 0.f, 1.f);
    // The handle travels only the part of the bar it does not cover: at size 0.2, value 0.5 spans
    // 0.4 to 0.6 and value 1 spans 0.8 to 1.
    float from = value * (1 - s);
    PlaceBar(handleRect.get(), SlideAxis::Parse(direction), from, from + s, false);
}

}  // namespace qv
