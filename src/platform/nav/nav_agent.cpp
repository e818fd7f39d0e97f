/*
 * Steers agents over a walk mesh and hands them out through index and generation handles.
 * SetDestination merely records a request; a step of the owner turns pending requests into corner
 * lists within a budget, then moves the agents, so a fresh path is used in the same step. Moving
 * bends the velocity towards the next corner, lets the mesh constrain the resulting position, and
 * turns the yaw after the velocity. Warp decides whether an agent is on the mesh, and an agent off
 * it is neither pathed nor moved.
 */
#include "platform/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/det_math.h"

namespace qv {
namespace {

constexpr float kPlaceDistance = 1.f;  // how far from the mesh an agent may be placed
constexpr float kReached = 1e-3f;

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
Vec3 Flat(const Vec3& v) {
    return Vec3(v.x, 0, v.z);
}

// fmod keeps the sign, so one correction is enough to land in -180..180: 350 becomes -10 and -270
// becomes 90.
float WrapDeg(float a) {
    a = std::fmod(a, 360.f);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}

}  // namespace

void NavAgent::SetEnabled(bool on) {
    if (on == enabled_) return;
    if (on) {
        enabled_ = true;
        Warp(pos_);
    } else {
        ResetPath();
        enabled_ = false;
    }
}

// The path goes even when p is not finite; in that case position and mesh state stay as they were.
bool NavAgent::Warp(const Vec3& p) {
    ResetPath();
    if (!Finite(p)) return false;
    std::optional<Vec3> on = nav_ ? nav_->NearestPoint(p, kPlaceDistance) : std::nullopt;
    onMesh_ = on.has_value();
    pos_ = on.value_or(p);
    return onMesh_;
}

bool NavAgent::Nudge(const Vec3& p) {
    if (!onMesh_ || !nav_ || !Finite(p)) return Warp(p);
    std::optional<Vec3> on = nav_->NearestPoint(p, kPlaceDistance);
    if (!on) return Warp(p);
    pos_ = *on;
    return true;
}

bool NavAgent::SetDestination(const Vec3& d) {
    if (!enabled_ || !onMesh_ || !nav_ || !Finite(d)) return false;
    dest_ = d;
    pending_ = true;
    return true;
}

void NavAgent::ResetPath() {
    hasPath_ = pending_ = false;
    corners_.clear();
    next_ = 0;
    vel_ = Vec3(0);
}

Vec3 NavAgent::destination() const {
    return (hasPath_ && !pending_ && !corners_.empty()) ? corners_.back() : dest_;
}

float NavAgent::remainingDistance() const {
    if (!hasPath_ || next_ >= corners_.size()) return 0;
    float d = PlaneDistance(pos_, corners_[next_]);
    for (size_t i = next_ + 1; i < corners_.size(); ++i)
        d += PlaneDistance(corners_[i - 1], corners_[i]);
    return d;
}

// Unlike ResetPath, leaves pending_ alone, so a destination requested during the last stretch
// still gets its path.
void NavAgent::Arrive() {
    hasPath_ = false;
    corners_.clear();
    next_ = 0;
    vel_ = Vec3(0);
}

void NavAgent::Repath(const INavigation& nav, double now) {
    NavPath path = nav.FindPath(pos_, dest_);
    lastPath_ = now;
    // Cleared whatever the result, so a destination without a path is not searched again until it
    // is requested anew.
    pending_ = false;
    status_ = path.status;
    if (!path.valid() || path.corners.empty()) {
        Arrive();
        return;
    }
    corners_ = std::move(path.corners);
    // Corner 0 is where the path starts, so walking aims at corner 1, or at 0 if it is the sole
    // corner.
    next_ = std::min<size_t>(1, corners_.size() - 1);
    hasPath_ = true;
}

void NavAgent::Move(const INavigation& nav, float dt) {
    if (!hasPath_) {
        vel_ = Vec3(0);
        return;
    }
    // Skip corners already stood on.
    while (next_ + 1 < corners_.size() && PlaneDistance(pos_, corners_[next_]) < kReached) ++next_;
    const float remaining = remainingDistance();
    if (remaining <= std::max(params.stoppingDistance, kReached)) {
        Arrive();
        return;
    }
    const Vec3 target = corners_[next_];
    Vec3 dir = Flat(target - pos_);
    float toCorner = glm::length(dir);
    dir /= toCorner;

    float want = std::max(0.f, params.speed);
    const float accel = std::max(1e-3f, params.acceleration);
    // Stopping from speed v takes v * v / (2 * accel), and the limit is the inverse of that: with
    // accel 8 and 0.25 left, sqrt(4) = 2 units per second.
    if (params.autoBraking)
        want = std::min(want,
                        std::sqrt(2 * accel * std::max(0.f, remaining - params.stoppingDistance)));
    Vec3 dv = dir * want - vel_;
    float dvLen = glm::length(dv), maxDv = accel * dt;
    if (dvLen > maxDv) dv *= maxDv / dvLen;
    vel_ += dv;

    Vec3 step = vel_ * dt;
    float stepLen = glm::length(step);
    Vec3 goal;
    bool last = next_ + 1 == corners_.size();
    // The dot product excludes a velocity that still points away from the corner. With 0.3 to the
    // corner and a step of 0.5, 0.2 is left for the next leg.
    if (stepLen >= toCorner && glm::dot(step, dir) > 0) {
        // Reaches the corner this step; the rest of the step goes on along
        // the next leg.
        goal = Vec3(target.x, pos_.y, target.z);
        if (!last) {
            Vec3 leg = Flat(corners_[next_ + 1] - target);
            float legLen = glm::length(leg);
            if (legLen > kReached) goal += leg * (std::min(stepLen - toCorner, legLen) / legLen);
            ++next_;
        }
    } else {
        goal = pos_ + step;
    }
    Vec3 before = pos_;
    pos_ = nav.MoveAlong(pos_, goal);
    // A corner passed by momentum counts as reached.
    if (next_ < corners_.size() && !last &&
        glm::dot(Flat(corners_[next_] - pos_), Flat(corners_[next_] - before)) < 0)
        ++next_;
    if (last && PlaneDistance(pos_, corners_.back()) <= std::max(params.stoppingDistance, kReached))
        Arrive();

    // Almost standing still, the velocity gives no usable heading, so the yaw stays. Atan2(x, z)
    // makes +z 0 and +x 90 degrees.
    Vec3 flatVel = Flat(vel_);
    if (glm::length(flatVel) > 1e-3f) {
        float targetYaw = det::Atan2(flatVel.x, flatVel.z) * kRad2Deg;
        float diff = WrapDeg(targetYaw - yaw_);
        float maxTurn = std::max(0.f, params.angularSpeed) * dt;
        yaw_ += std::clamp(diff, -maxTurn, maxTurn);
        yaw_ = std::fmod(yaw_ + 360.f, 360.f);
    }
}

void NavAgents::SetNavigation(const INavigation* nav) {
    nav_ = nav;
    for (auto& a : slots_) {
        if (!a || !a->alive_) continue;
        a->nav_ = nav;
        if (a->enabled_) a->Warp(a->pos_);
    }
}

NavAgentId NavAgents::Add(const Vec3& pos, const NavAgentParams& params) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.push_back(nullptr);
    }
    uint32_t gen = 1;
    // A new generation makes old handles to this slot fail in Get; 0 is skipped on wrap-around. It
    // must be read before the old agent is replaced below.
    if (slots_[index]) gen = slots_[index]->gen_ + 1 ? slots_[index]->gen_ + 1 : 1;
    slots_[index] = std::make_unique<NavAgent>();
    NavAgent& a = *slots_[index];
    a.gen_ = gen;
    a.alive_ = true;
    a.params = params;
    a.nav_ = nav_;
    a.pos_ = pos;
    a.Warp(pos);
    ++live_;
    return NavAgentId{index, gen};
}

// The object stays in its slot to keep the generation for the next Add.
bool NavAgents::Remove(NavAgentId id) {
    NavAgent* a = Get(id);
    if (!a) return false;
    a->ResetPath();
    a->alive_ = a->enabled_ = a->onMesh_ = false;
    a->nav_ = nullptr;
    free_.push_back(id.index);
    --live_;
    return true;
}

NavAgent* NavAgents::Get(NavAgentId id) {
    if (id.index == 0 || id.index >= slots_.size() || !slots_[id.index]) return nullptr;
    NavAgent* a = slots_[id.index].get();
    return (a->alive_ && a->gen_ == id.gen) ? a : nullptr;
}

void NavAgents::Step(float dt) {
    if (!nav_ || !(dt > 0) || !std::isfinite(dt)) return;
    time_ += dt;
    // Paths first, round-robin from where the last step's budget ran out.
    const size_t n = slots_.size() - 1;
    int budget = maxPathsPerStep;
    for (size_t k = 0; k < n && budget > 0; ++k) {
        // Slot 0 is reserved for the invalid handle, so the walk covers 1..n. With n = 5 and
        // cursor_ = 4 it visits 4, 5, 1, 2, 3.
        size_t i = 1 + (cursor_ - 1 + k) % n;
        NavAgent* a = slots_[i].get();
        if (!a || !a->enabled_ || !a->onMesh_ || !a->pending_) continue;
        if (time_ - a->lastPath_ < repathInterval) continue;
        a->Repath(*nav_, time_);
        if (--budget == 0) cursor_ = 1 + i % n;
    }
    for (size_t i = 1; i < slots_.size(); ++i) {
        NavAgent* a = slots_[i].get();
        if (a && a->enabled_ && a->onMesh_) a->Move(*nav_, dt);
    }
}

}  // namespace qv
