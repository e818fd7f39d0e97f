#pragma once
// The summon of the allied boss earned through bounties: a spawn point a few
// steps from the hero that the walk mesh connects back to him, the summon
// effect, and the monster made an ally double that fights for a while.
// Lifetime: the routine belongs to the component that starts it.
// Threading: main thread only.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace qv {

class INavigation;
class Actor;

namespace summon {

struct SpawnPoint {
    Vec3 pos{0};
    float yawDeg = 0;
};
// Tries six directions from the camera's yaw (60 degrees apart): a point 3
// units out, snapped to the walk mesh within 2, whose path back to the hero
// is valid, has fewer than 7 corners and is at most 5 long. None accepted:
// the hero's own position, facing the last direction tried.
SpawnPoint FindSpawnPoint(const Vec3& hero, float cameraYawDeg, const INavigation* nav);

// The monster id of bounty row `row` for a chapter mode: "bossid" (mode 0),
// "bossid2" (mode 1) or "bossid3" (mode 2); none for a missing row, another
// mode or a cell that is not a whole number.
std::optional<int> AllyMonsterId(int row, int mode);

// The routine: effect at the spawn point, 0.1 s, then the ally. `done` gets
// true when the ally stands (the charge is spent), false on any failure
// (logged; the charge stays full).
Routine Summon(int monsterId, std::function<void(bool)> done);

}  // namespace summon
}  // namespace qv
