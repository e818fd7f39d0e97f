#pragma once
// Sliders and scroll bars: a value set by pressing or dragging along the
// widget's rectangle, shown by a fill rectangle and a handle.
// Lifetime: components of their game objects. Threading: main thread only.
#include <functional>
#include <string>

#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"

namespace qv {

// "left_to_right" (default), "right_to_left", "bottom_to_top", "top_to_bottom".
struct SlideAxis {
    int axis = 0;  // 0 x, 1 y
    bool reversed = false;
    static SlideAxis Parse(const std::string& s);
};

class Slider : public Component, public PointerDownHandler, public DragHandler {
  public:
    QV_COMPONENT(Slider)
    float minValue = 0, maxValue = 1, value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    std::string direction = "left_to_right";
    Ref<RectTransform> fillRect, handleRect;

    void SetOnValueChanged(std::function<void(float)> fn) { onChange_ = std::move(fn); }
    // Clamps (and rounds with wholeNumbers); a non-finite value is refused.
    void SetValue(float v, bool notify = true);
    float normalizedValue() const;
    void SetNormalizedValue(float t, bool notify = true);
    bool IsInteractable() const;

    void Awake() override;
    void OnPointerDown(const PointerData& e) override { FromPointer(e.position); }
    void OnDrag(const PointerData& e) override { FromPointer(e.position); }
    void Fields(FieldVisitor& v) override;

  private:
    void FromPointer(Vec2 screen);
    void Refresh();
    std::function<void(float)> onChange_;
};

class ScrollBar : public Component, public PointerDownHandler, public DragHandler {
  public:
    QV_COMPONENT(ScrollBar)
    float value = 0;    // 0 to 1
    float size = 0.2f;  // handle length as a share of the bar
    bool interactable = true;
    std::string direction = "bottom_to_top";
    Ref<RectTransform> handleRect;

    void SetOnValueChanged(std::function<void(float)> fn) { onChange_ = std::move(fn); }
    void SetValue(float v, bool notify = true);
    // Handle length as a share of the bar, clamped to 0..1; a non-finite
    // size is refused.
    void SetSize(float s);
    bool IsInteractable() const;

    void Awake() override;
    void OnPointerDown(const PointerData& e) override { FromPointer(e.position); }
    void OnDrag(const PointerData& e) override { FromPointer(e.position); }
    void Fields(FieldVisitor& v) override;

  private:
    void FromPointer(Vec2 screen);
    void Refresh();
    std::function<void(float)> onChange_;
};

}  // namespace qv
