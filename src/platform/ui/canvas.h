#pragma once
// The canvas: the plane widgets live on. A canvas root (the top-most
// RectTransform of a tree) spans the whole screen; its units are fixed by a
// reference resolution (portrait 1080 x 1920 unless a Canvas component on the
// root says otherwise) and the match-the-screen rule
//     scale = max(refW / screenW, refH / screenH)   canvas units per pixel,
// so the reference rectangle always fits and the longer side grows. Canvas
// origin is the lower-left corner, like screen pixels.
// Lifetime: a component of the canvas root. Threading: main thread only.
#include "platform/core/field_visitor.h"
#include "platform/core/screen.h"
#include "platform/ui/ui_math.h"

namespace qv {

class RectTransform;

class Canvas : public Component {
  public:
    QV_COMPONENT(Canvas)
    Vec2 referenceResolution{1080, 1920};
    // Canvases draw in ascending order (ties: scene order); later ones are on top.
    int sortingOrder = 0;
    void Fields(FieldVisitor& v) override {
        v.Field("referenceResolution", referenceResolution);
        v.Field("sortingOrder", sortingOrder);
    }
};

namespace ui {
inline constexpr float kRefWidth = 1080, kRefHeight = 1920;

// Canvas units per screen pixel for a reference resolution.
float CanvasScale(Vec2 reference);
// Reference resolution of the canvas a widget belongs to.
Vec2 ReferenceOf(const RectTransform* rt);
// Whole-canvas size in canvas units.
Vec2 CanvasSize(Vec2 reference);
Vec2 ScreenToCanvas(Vec2 screenPx, Vec2 reference = {kRefWidth, kRefHeight});
Vec2 CanvasToScreen(Vec2 canvasPt, Vec2 reference = {kRefWidth, kRefHeight});
// The safe area (screen::SafeArea) in canvas units.
Rect2 SafeAreaInCanvas(Vec2 reference = {kRefWidth, kRefHeight});
// The root RectTransform of the canvas a widget belongs to.
RectTransform* CanvasRootOf(const RectTransform* rt);
}  // namespace ui

// Keeps its rectangle on the safe area of the screen: anchors follow the safe
// area (as fractions of the canvas) and the offsets are zeroed, so children
// anchored to its edges stay clear of notches.
class SafeArea : public Component {
  public:
    QV_COMPONENT(SafeArea)
    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
};

}  // namespace qv
