#pragma once
// Navigation agents: units that walk to a destination over the walk mesh.
// An agent asks its INavigation for a path when given a destination, then
// steers along the path's corners with its speed, acceleration and turning
// speed, kept on the mesh. Paths are asked for at a bounded rate: an agent
// re-paths at most every `repathInterval` seconds however often its
// destination changes, and NavAgents computes at most `maxPathsPerStep` paths
// per step; until then the agent is "pending" and follows its old path.
// An agent that arrives drops its path (hasPath false, not pending).
//
// Lifetime: NavAgents owns its agents; NavAgentId is a weak handle and
// Get() returns nullptr once the agent is removed (pointers stay valid until
// then). The INavigation must outlive the agents' use of it; swap it with
// SetNavigation when a level's mesh is rebuilt.
// Threading: main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/nav/navigation.h"

namespace qv {

struct NavAgentParams {
    float speed = 3.5f;
    float acceleration = 8.f;
    float angularSpeed = 120.f;  // degrees per second
    float stoppingDistance = 0.f;
    float radius = 0.5f;
    float height = 2.f;
    bool autoBraking = true;
};

class NavAgent {
  public:
    NavAgentParams params;

    // Pose, read by the owner each frame and copied to its transform.
    Vec3 position() const { return pos_; }
    float yaw() const { return yaw_; }  // degrees, 0 faces +z
    Vec3 velocity() const { return vel_; }
    void setYaw(float deg) { yaw_ = deg; }

    bool enabled() const { return enabled_; }
    // Enabling places the agent on the mesh (when the mesh is near);
    // disabling drops its path and stops it.
    void SetEnabled(bool on);
    bool isOnNavMesh() const { return onMesh_; }

    // Places the agent at the nearest mesh point within 1 unit of `p`; false
    // (and off the mesh, at p) when there is none.
    bool Warp(const Vec3& p);
    // Moves a walking agent a little (a push from a neighbour) and keeps its
    // path and speed: the nearest mesh point within 1 unit of `p`. Off the
    // mesh, or with no such point, it is a Warp.
    bool Nudge(const Vec3& p);
    // False, and nothing changes, for a disabled agent or one off the mesh.
    bool SetDestination(const Vec3& d);
    void ResetPath();

    // The end of the current path, or the requested point while pending.
    Vec3 destination() const;
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return pending_; }
    PathStatus pathStatus() const { return status_; }
    // Along the path's corners from the agent; 0 without a path.
    float remainingDistance() const;
    const std::vector<Vec3>& corners() const { return corners_; }

  private:
    friend class NavAgents;
    void Repath(const INavigation& nav, double now);
    void Move(const INavigation& nav, float dt);
    void Arrive();

    const INavigation* nav_ = nullptr;
    Vec3 pos_{0}, vel_{0}, dest_{0};
    float yaw_ = 0;
    bool enabled_ = true, onMesh_ = false;
    bool hasPath_ = false, pending_ = false;
    PathStatus status_ = PathStatus::Invalid;
    std::vector<Vec3> corners_;
    size_t next_ = 0;  // corner being walked to
    double lastPath_ = -1e9;
    uint32_t gen_ = 0;
    bool alive_ = false;
};

struct NavAgentId {
    uint32_t index = 0, gen = 0;
    bool valid() const { return index != 0; }
    friend bool operator==(const NavAgentId&, const NavAgentId&) = default;
};

class NavAgents {
  public:
    explicit NavAgents(const INavigation* nav = nullptr) : nav_(nav) {}

    float repathInterval = 0.2f;
    int maxPathsPerStep = 8;

    // Agents already added are placed again on the new mesh (or marked off it).
    void SetNavigation(const INavigation* nav);
    const INavigation* navigation() const { return nav_; }

    // A new enabled agent at `pos`, placed on the mesh when one is set.
    NavAgentId Add(const Vec3& pos, const NavAgentParams& params = {});
    bool Remove(NavAgentId id);
    NavAgent* Get(NavAgentId id);
    size_t size() const { return live_; }

    // Paths, then movement, for every enabled agent on the mesh.
    void Step(float dt);

  private:
    const INavigation* nav_;
    std::vector<std::unique_ptr<NavAgent>> slots_{1};
    std::vector<uint32_t> free_;
    size_t live_ = 0;
    double time_ = 0;
    size_t cursor_ = 1;  // round-robin start for the path budget
};

}  // namespace qv
