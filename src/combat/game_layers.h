#pragma once
// The game's layer table: which of its layers (shell/layers.h) touch which,
// and which units push apart. The physics world of every game engine is made
// with them.
// Threading: a plain value.
#include "platform/physics/layer_matrix.h"
#include "platform/physics/physics_types.h"

namespace qv {

LayerMatrix GameLayerMatrix();

// Units do not stand inside each other: the hero, monsters and pets push
// apart where the layer table lets them touch, and the hero holds his ground.
SeparationRule GameSeparation();

}  // namespace qv
