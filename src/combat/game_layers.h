#pragma once
// The game's layer table: which of its layers (shell/layers.h) touch which.
// The physics world of every game engine is made with it.
// Threading: a plain value.
#include "platform/physics/layer_matrix.h"

namespace qv {

LayerMatrix GameLayerMatrix();

}  // namespace qv
