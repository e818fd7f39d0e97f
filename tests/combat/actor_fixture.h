#pragma once
// A headless world for unit tests: an engine, units made in code with a
// collider, a main camera, scripted random draws and the error log.
#include <deque>
#include <string>
#include <vector>

#include "combat/actor/actor.h"
#include "combat/buffs/buff_list.h"
#include "combat/damage/hurt_text_canvas.h"
#include "combat/game_layers.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/render_components.h"
#include "platform/nav/nav_components.h"
#include "platform/physics/physics_components.h"
#include "support/error_log.h"
#include "support/fake_combat_run.h"
#include "support/scripted_draws.h"
#include "support/unit_builder.h"

namespace qv::combat_test {

using test_support::Draws;

using Errors = test_support::ErrorLog;

struct World {
    test_support::FakeCombatRun run;
    Engine engine;
    PhysicsSystem phys{engine, GameLayerMatrix()};
    NavSystem nav{engine};
    World() {
        Actor::ClearTeams();
        Actor::SetHero(nullptr);
        HurtTextCanvas::actors.clear();
        GroundBuffMgr::Clear();
    }
    ~World() { GroundBuffMgr::Clear(); }

    // A unit with a box collider at pos; team -1 leaves it out of the lists.
    Actor* Unit(const std::string& name, Vec3 pos, int team, float hp = 100, float atk = 10) {
        test_support::UnitSpec s{name, pos, team, hp, atk};
        s.fullHp = false;
        return test_support::MakeUnit(engine, s);
    }
    static void Base(Actor* a, int id, float v) {
        a->mBaseAttri.setv(id, v);
        a->mCurAttri.setv(id, v);
    }
    void Camera() {
        GameObject* cam = engine.Create("MainCamera");
        cam->setTag("MainCamera");
        cam->AddComponent<qv::Camera>();
    }
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    void Seconds(float s, float dt = 0.02f) { Frames(int(s / dt + 0.5f), dt); }
};

}  // namespace qv::combat_test
