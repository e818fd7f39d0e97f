#pragma once
// The walk mesh of a level, built with Recast from its floor rectangles and
// obstacle footprints (boxes and circles) and queried with Detour. One tile
// covers the whole level. A mesh baked ahead (Bake, at build time) carries
// the input it was built from and is taken only for that very input.
// Lifetime: built when a level loads, owned by the level; agents hold a
// plain reference while it lives. Threading: main thread only (queries share
// one node pool).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/nav/navigation.h"

namespace qv {

// A walkable rectangle at height center.y.
struct NavFloor {
    Vec3 center{0};
    Vec2 size{1};   // along x and z before the turn
    float yaw = 0;  // degrees
};
// A blocked box (center is the box's middle; size.y its height).
struct NavBoxObstacle {
    Vec3 center{0};
    Vec3 size{1};
    float yaw = 0;
};
// A blocked upright cylinder standing on center.y.
struct NavCircleObstacle {
    Vec3 center{0};
    float radius = 0.5f;
    float height = 2;
};

struct NavBuildInput {
    std::vector<NavFloor> floors;
    std::vector<NavBoxObstacle> boxes;
    std::vector<NavCircleObstacle> circles;
    // The agent the mesh is shrunk for, and the voxel sizes.
    float agentRadius = 0.4f;
    float agentHeight = 2.f;
    float maxClimb = 0.4f;
    float cellSize = 0.1f;
    float cellHeight = 0.1f;
};

class NavMesh final : public INavigation {
  public:
    // Builds the mesh; nullptr and `error` set when the input is bad (no
    // floor, sizes not positive, grid too large) or nothing is walkable.
    static std::unique_ptr<NavMesh> Build(const NavBuildInput& in, std::string* error = nullptr);
    // The baked form of the mesh of `in`: its input and its Detour tile data
    // (packed, platform/core/packed_json.h); empty and `error` set as Build.
    static std::vector<uint8_t> Bake(const NavBuildInput& in, std::string* error = nullptr);
    // The mesh of a baked form, when it was baked from exactly `in` (every
    // number the same); else nullptr with the reason in `error` (a
    // damaged file, or one baked from other input: a stale bake).
    static std::unique_ptr<NavMesh> FromBaked(std::span<const uint8_t> baked,
                                              const NavBuildInput& in,
                                              std::string* error = nullptr);
    ~NavMesh() override;

    std::optional<Vec3> NearestPoint(const Vec3& p, float maxDistance) const override;
    NavPath FindPath(const Vec3& from, const Vec3& to) const override;
    Vec3 MoveAlong(const Vec3& from, const Vec3& to) const override;

    int PolygonCount() const;
    float agentRadius() const;

  private:
    struct Impl;
    explicit NavMesh(std::unique_ptr<Impl> impl);
    static std::unique_ptr<NavMesh> FromTileData(const NavBuildInput& in,
                                                 const std::vector<unsigned char>& data,
                                                 std::string* error);
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv
