#pragma once
// The rectangle of a widget inside its parent's rectangle: anchors (fractions
// of the parent), pivot, size and position, in canvas units.
// Lifetime: a component of its game object. Threading: main thread only.
#include "platform/core/fields.h"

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

    void Fields(FieldVisitor& v) override {
        v.Field("anchorMin", anchorMin);
        v.Field("anchorMax", anchorMax);
        v.Field("pivot", pivot);
        v.Field("pos", anchoredPosition);
        v.Field("size", sizeDelta);
    }
};

}  // namespace qv
