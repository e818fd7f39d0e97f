#pragma once
// A scrolling list: dragging moves the content rectangle inside the viewport,
// clamped so the content covers the viewport (content smaller than the view
// stays at its top-left). Linked scroll bars follow and drive the position.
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

    void SetOnValueChanged(std::function<void(Vec2)> fn) { onChange_ = std::move(fn); }
    // 0 to 1 per axis: x 0 shows the left end, y 1 shows the top.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p, bool notify = true);
    // Keeps the content inside its limits (after resizing it, for instance).
    void Clamp();

    void Start() override;
    void OnBeginDrag(const PointerData&) override {}
    void OnDrag(const PointerData& e) override;
    void Fields(FieldVisitor& v) override {
        v.Field("content", content);
        v.Field("viewport", viewport);
        v.Field("horizontal", horizontal);
        v.Field("vertical", vertical);
        v.Field("horizontalScrollbar", horizontalScrollbar);
        v.Field("verticalScrollbar", verticalScrollbar);
    }

  private:
    RectTransform* view() const;
    bool Bounds(Rect2& viewR, Rect2& contentR) const;
    void Changed(bool notify);
    std::function<void(Vec2)> onChange_;
};

}  // namespace qv
