#pragma once
// A scrolling list: dragging moves the content rectangle inside the viewport,
// clamped so the content covers the viewport (content smaller than the view
// stays at its top-left). Linked scroll bars follow and drive the position;
// each bar's handle is as long as the share of the content the view shows
// (at least `minHandleSize` of the bar), and a bar hides while its content
// fits the view.
// Lifetime: a component of its game object. Threading: main thread only.
#include <functional>

#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace qv {

class ScrollView : public Component, public DragHandler {
  public:
    QV_COMPONENT(ScrollView)
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's rectangle
    bool horizontal = false, vertical = true;
    Ref<ScrollBar> horizontalScrollbar, verticalScrollbar;
    float minHandleSize = 0.05f;  // share of the bar

    void SetOnValueChanged(std::function<void(Vec2)> fn) { onChange_ = std::move(fn); }
    // 0 to 1 per axis: x 0 shows the left end, y 1 shows the top.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p, bool notify = true);
    // Keeps the content inside its limits (after resizing it, for instance).
    void Clamp();

    void Start() override;
    // Follows content that grew or shrank since the last frame.
    void LateUpdate() override;
    void OnBeginDrag(const PointerData&) override {}
    void OnDrag(const PointerData& e) override;
    void Fields(FieldVisitor& v) override {
        v.Field("content", content);
        v.Field("viewport", viewport);
        v.Field("horizontal", horizontal);
        v.Field("vertical", vertical);
        v.Field("horizontalScrollbar", horizontalScrollbar);
        v.Field("verticalScrollbar", verticalScrollbar);
        v.Field("minHandleSize", minHandleSize);
    }

  private:
    RectTransform* view() const;
    bool Bounds(Rect2& viewR, Rect2& contentR) const;
    void Changed(bool notify);
    // Handle lengths and bar visibility from the view and content sizes.
    void SizeBars(const Rect2& viewR, const Rect2& contentR);
    std::function<void(Vec2)> onChange_;
    Vec2 lastView_{-1}, lastContent_{-1};
};

}  // namespace qv
