#pragma once
// Shared pieces of the melee, movement and area skill kinds: reading the
// kind columns, moving a unit without passing walls, the per-frame movement
// step and the completion of casts that signal their own end.
// Lifetime: MeleeSkill is a component owned by the unit's object; the
// helpers keep nothing. Threading: main thread only.
#include <string>
#include <string_view>

#include "combat/actor/actor.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "skills/skill.h"
#include "skills/skill_cells.h"

namespace qv {

namespace melee {

// Cell readers: a missing or bad float reads 0, a whole number keeps 0, a
// template path that does not load reads empty (logged by the reader).
// Table cells, read as every skill table reads them.
using skillcell::Float;
using skillcell::Int;
using skillcell::Template;

// Moves unit a by delta. The horizontal part goes through the unit's
// character controller when it has one, else it is swept against walls and
// obstacles; the height part is set on the transform. True when a wall cut
// the move short.
bool MoveUnit(Actor& a, const Vec3& delta);

// One frame of the common movement: moves a along dir by speed x dt, or by
// what is left of mlen when that is less; mlen shrinks by the step. True
// when the movement has ended (distance used up or a wall met). With
// walls false the unit flies over everything (a jump).
bool StepMove(Actor& a, const Vec3& dir, float speed, float dt, float& mlen, bool walls = true,
              bool* blocked = nullptr);

// The unit's facing flattened to the ground (+z when it has none).
Vec3 FlatForward(const Transform& t);
// Horizontal part of v.
inline Vec3 Flat(const Vec3& v) {
    return Vec3(v.x, 0, v.z);
}

// Adds kind T's component to the unit.
template <class T>
Skill* Add(Actor& a) {
    return a.gameObject()->AddComponent<T>();
}
// The frame's game time.
inline float Dt() {
    return Engine::Get().clock().deltaTime();
}
// Waits `t` seconds of game time, or one frame when t is not above 0.
inline WaitAwaiter Pause(float t) {
    return t > 0 ? seconds(t) : next_frame();
}

}  // namespace melee

// Base of the kinds: remembers which cast fired so that a movement or strike
// that outlives an interrupted cast never completes the next one.
class MeleeSkill : public Skill {
  public:
    void Play(Actor* target, AtkResult cmptCB) override {
        ++serial_;
        targeted_ = target != nullptr;
        Skill::Play(target, std::move(cmptCB));
    }
    // The running cast began with a target.
    bool targeted() const { return targeted_; }
    // Completes the cast that fired, if it is still running.
    void Finish(AtkCmptType t);
    // Marks the running cast as the one that fired.
    void MarkCast() { fired_ = serial_; }
    bool SameCast() const { return isCasting() && fired_ == serial_; }

  private:
    unsigned serial_ = 0, fired_ = ~0u;
    bool targeted_ = false;
};

}  // namespace qv
