#pragma once
// The skill world with the melee, movement and area kinds registered, row
// builders and a recorder for cast completions.
#include <string>

#include "combat/actions/act_auto_atk.h"
#include "combat/actions/act_hit_back.h"
#include "skill_fixture.h"
#include "skills/melee/register_melee.h"

namespace qv::melee_test {

using skills_test::World;

// A hit-effect row that damages the unit hit (1), one that splashes around
// the point (2, radius 1.8) and one that damages in a circle of 2 around
// the unit (3).
inline const char* kAffects =
    "1,hit,,1,1,,,,0,0,0,,,\n"
    "2,splash,,1,2,1.8,,,0,0,0,,,\n"
    "3,spin,,1,2,2,,,0,0,0,,,\n";

// One "mskills" row: columns after atk_n are the hit effect and the args.
inline std::string Row(int id, const std::string& ctype, const std::string& dt,
                       const std::string& atkTime, const std::string& atkD, const std::string& atkN,
                       int hit, const std::string& args) {
    return std::to_string(id) + ",r" + std::to_string(id) + "," + ctype + ",,0," + dt +
           ",,def,,20,,," + atkTime + "," + atkD + "," + atkN + "," + std::to_string(hit) + ",," +
           args + "\n";
}

struct Melee {
    World w;
    struct Done {
        int type = -1;
        double at = -1;
    } done;
    double t0 = 0;

    explicit Melee(const std::string& rows, const std::string& affects = kAffects) {
        RegisterMeleeKinds();
        World::Affects(affects);
        World::Skills(rows);
    }
    double Now() { return w.engine.clock().time(); }
    double Since() { return Now() - t0; }
    // Casts s at target, recording the completion.
    void Cast(Skill* s, Actor* target) {
        done = {};
        t0 = Now();
        s->Play(target, [this](int t) {
            done.type = t;
            done.at = Since();
        });
    }
    // Runs frames until `seconds` of game time have passed since the cast.
    void RunTo(double seconds) {
        while (Since() < seconds - 1e-6) w.engine.Frame(0.01f);
    }
    static float Dist(Actor* a, Actor* b) { return std::sqrt(Actor::distSqrXZ(a, b)); }
    static float X(Actor* a) { return a->transform().position().x; }
    static float Z(Actor* a) { return a->transform().position().z; }
};

}  // namespace qv::melee_test
