/*
 * Moves units for the movement skills and ends their casts. StepMove turns speed and frame time
 * into a distance, charges it to the caller's mlen and hands it to MoveUnit, which checks walls,
 * or writes the position directly when walls is false. Finish completes a cast only while the one
 * that fired is still running.
 */
#include "skills/melee/melee_skill.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "combat/actor/actor.h"
#include "platform/core/log.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "shell/layers.h"
#include "shell/tables/cell_parsers.h"

namespace qv {
namespace melee {

Vec3 FlatForward(const Transform& t) {
    Vec3 f = Flat(t.forward());
    const float l = glm::length(f);
    return l > 1e-6f ? f / l : Vec3(0, 0, 1);
}

namespace {

constexpr float kSkin = 0.02f;

// Radius of the circle a unit without a controller sweeps.
float SweepRadius(const Actor& a) {
    return std::clamp(std::min(a.bodyHalfSize.x, a.bodyHalfSize.z), 0.05f, 2.f);
}

}  // namespace

bool MoveUnit(Actor& a, const Vec3& delta) {
    Transform& tf = a.transform();
    const Vec3 flat = Flat(delta);
    const float want = glm::length(flat);
    bool blocked = false;
    if (want > 1e-6f) {
        if (auto* cc = a.GetComponent<CharacterController>(); cc && cc->isActiveAndEnabled()) {
            const Vec3 before = tf.position();
            const uint8_t flags = cc->Move(flat);
            const float got = glm::length(Flat(tf.position() - before));
            // Sliding along a wall still counts as moving: of a wanted 0.2, getting 0.15 is not
            // blocked, while getting 0.08 with a side contact is.
            blocked = (flags & kCollidedSides) != 0 && got < want * 0.5f;
        } else {
            Vec3 step = flat;
            if (PhysicsSystem* ps = PhysicsSystem::Current()) {
                const QueryFilter f(MaskOf(layer::Wall, layer::Obstacle));
                const Vec3 dir = flat / want;
                if (auto hit =
                        ps->world().CircleCast(tf.position(), dir, want, SweepRadius(a), f)) {
                    // Stops kSkin short of the contact, so a hit at 0.5 gives a step of 0.48;
                    // unlike with the controller, a hit here always counts as blocked.
                    step = dir * std::max(hit->distance - kSkin, 0.f);
                    blocked = true;
                }
            }
            tf.setPosition(tf.position() + step);
        }
    }
    if (std::abs(delta.y) > 0) {
        Vec3 p = tf.position();
        p.y += delta.y;
        tf.setPosition(p);
    }
    return blocked;
}

bool StepMove(Actor& a, const Vec3& dir, float speed, float dt, float& mlen, bool walls,
              bool* blocked) {
    if (blocked) *blocked = false;
    const float step = std::max(speed, 0.f) * std::max(dt, 0.f);
    bool done = false;
    float d = step;
    // With a step of 0.2, an mlen of 0.5 goes to 0.3, then 0.1, and the third call moves 0.1 and
    // ends. An mlen equal to the step ends one call later, without movement.
    if (mlen < step) {
        d = std::max(mlen, 0.f);
        mlen = 0;
        done = true;
    } else {
        mlen -= step;
    }
    if (walls) {
        if (MoveUnit(a, dir * d)) {
            done = true;
            if (blocked) *blocked = true;
        }
    } else {
        a.transform().setPosition(a.transform().position() + dir * d);
    }
    return done;
}

}  // namespace melee

void MeleeSkill::Finish(AtkCmptType t) {
    if (SameCast()) OnAtkCmpt(t);
}

}  // namespace qv
