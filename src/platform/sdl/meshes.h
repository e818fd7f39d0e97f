#pragma once
// Primitive meshes of the 3D pass, centred on the origin: box (1 x 1 x 1),
// sphere (diameter 1), cylinder and capsule (diameter 1, height 2), cone
// (diameter 1, height 1) and plane (10 x 10 on x-z, facing up).
// Threading: plain data; the GL side is main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace qv::gfx {

struct MeshData {
    std::vector<float> verts;  // x y z nx ny nz per vertex
    std::vector<uint16_t> indices;
};

enum class Prim { Box, Sphere, Cylinder, Capsule, Cone, Plane, Count };

// Unknown names draw a box (the content error is logged once by the caller).
bool PrimFromName(std::string_view name, Prim& out);
MeshData BuildMesh(Prim p);

}  // namespace qv::gfx
