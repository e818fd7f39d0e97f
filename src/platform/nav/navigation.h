#pragma once
// Navigation on a walk mesh: the queries that units and skills run (nearest
// walkable point, path between two points, moving along the surface), behind
// an interface so that tests can script them (ScriptedNavigation) and the
// real one (NavMesh, Recast/Detour) is built from a level's floor and
// obstacles.
// Lifetime: an implementation is owned by whoever built it (the level);
// agents and callers hold it only while it lives.
// Threading: main thread only.
#include <optional>
#include <vector>

#include "platform/core/math.h"

namespace qv {

enum class PathStatus {
    Complete,  // ends at the requested point
    Partial,   // ends at the reachable point nearest to it
    Invalid,   // no path (start not on the mesh, or no mesh)
};

struct NavPath {
    PathStatus status = PathStatus::Invalid;
    // Start, turning points and end; empty when invalid.
    std::vector<Vec3> corners;

    bool valid() const { return status != PathStatus::Invalid; }
    // Length summed corner to corner.
    float Length() const {
        float len = 0;
        for (size_t i = 1; i < corners.size(); ++i) len += glm::length(corners[i] - corners[i - 1]);
        return len;
    }
};

class INavigation {
  public:
    virtual ~INavigation() = default;
    // Nearest walkable point within `maxDistance` of `p`; nullopt when none.
    virtual std::optional<Vec3> NearestPoint(const Vec3& p, float maxDistance) const = 0;
    // Path from `from` (which must be on or next to the mesh) toward `to`.
    virtual NavPath FindPath(const Vec3& from, const Vec3& to) const = 0;
    // Moves from `from` toward `to` along the mesh surface, stopping at its
    // edges; returns the point reached (`from` when it is off the mesh).
    virtual Vec3 MoveAlong(const Vec3& from, const Vec3& to) const = 0;
};

}  // namespace qv
