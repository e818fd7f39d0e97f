#pragma once
// Turns a level's floor and obstacles into Detour tile data (Recast steps).
// Lifetime: a plain function. Threading: any thread (no shared state).
#include <string>
#include <vector>

#include "platform/nav/nav_mesh.h"

namespace qv {

// The tile data of one Detour tile covering the whole input; false with
// `error` set when the input is bad or nothing is walkable.
bool BuildNavTileData(const NavBuildInput& in, std::vector<unsigned char>& data,
                      std::string& error);

}  // namespace qv
