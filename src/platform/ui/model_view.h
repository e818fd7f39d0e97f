#pragma once
// ModelView: a window in the widgets onto the 3D world. At its place in the
// canvases' draw order the renderer draws, through the main camera and
// clipped to the widget's rectangle, the models on `layers` (an object is on
// a layer when it or one of its parents is), over the widgets drawn before
// it and under those drawn after. While a shown ModelView has a layer, the
// 3D pass leaves that layer's models out (they belong to the window).
// A menu page can so be opaque and still show the hero standing in it.
// Lifetime: a component of its widget; data only, read by the renderer each
// frame. Threading: main thread only.
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

class ModelView : public Component {
  public:
    QV_COMPONENT(ModelView)
    std::vector<int> layers;

    void AddLayer(int layer);
    void RemoveLayer(int layer);
    bool Shows(int layer) const;
    // Whether the object or one of its parents is on one of the layers.
    bool Holds(const GameObject* go) const;

    void Fields(FieldVisitor& v) override { v.Field("layers", layers); }
};

}  // namespace qv
