#pragma once
// The rectangle of a widget inside its parent's rectangle: anchors (fractions
// of the parent), pivot, size and position, in canvas units. Rotation (about
// z) and scale come from the object's Transform; sibling order is draw order.
//
// The top-most RectTransform of a tree (its parent has none) is a canvas
// root: it covers the whole canvas, whatever its own fields say.
// Lifetime: a component of its game object. Threading: main thread only.
#include "platform/core/field_visitor.h"
#include "platform/ui/ui_math.h"

namespace qv {

class RectTransform : public Component {
  public:
    QV_COMPONENT(RectTransform)
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Edges relative to the anchors: offsetMin is the lower-left corner,
    // offsetMax the upper-right one.
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1) - pivot); }
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);

    // The parent's RectTransform; nullptr for a canvas root.
    RectTransform* parentRect() const;
    bool isCanvasRoot() const { return parentRect() == nullptr; }

    // Places this rectangle inside a parent whose own rectangle is
    // `parentRect` (parent-local) and whose local-to-canvas mapping is
    // `parentToCanvas`. Outputs the own rectangle (local, pivot at 0) and the
    // local-to-canvas mapping.
    void Place(const Affine2& parentToCanvas, const Rect2& parentRect, Affine2& toCanvas,
               Rect2& rect) const;
    // The same, walking up to the canvas root.
    void Resolve(Affine2& toCanvas, Rect2& rect) const;
    Rect2 rect() const;
    // Corners in canvas units: lower-left, upper-left, upper-right, lower-right.
    void GetCanvasCorners(Vec2 out[4]) const;
    // A canvas point in this rectangle's local coordinates (pivot at 0);
    // false when the mapping is degenerate (a zero scale).
    bool CanvasToLocal(Vec2 canvasPt, Vec2& local) const;
    bool ContainsCanvasPoint(Vec2 canvasPt) const;
    // Screen pixels (origin bottom-left) in local coordinates.
    bool ScreenToLocal(Vec2 screenPt, Vec2& local) const;

    void Fields(FieldVisitor& v) override {
        v.Field("anchorMin", anchorMin);
        v.Field("anchorMax", anchorMax);
        v.Field("pivot", pivot);
        v.Field("pos", anchoredPosition);
        v.Field("size", sizeDelta);
    }
};

}  // namespace qv
