#pragma once
// Units for tests: a game object at a position with an Actor whose base and
// current attributes are set, derived attributes worked out, on a team.
// Options cover what the suites differ in: a collider (kinematic for skill
// tests), a hurt point, the layer of its side, clips, extra attributes.
#include <string>
#include <utility>
#include <vector>

#include "combat/actor/actor.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_components.h"
#include "shell/layers.h"

namespace qv::test_support {

// Sets one attribute in both the base and the current block.
inline void SetBoth(Actor* a, int id, float v) {
    a->mBaseAttri.setv(id, v);
    a->mCurAttri.setv(id, v);
}

struct UnitSpec {
    UnitSpec(std::string n, Vec3 p, int t, float h = 100, float a = 10)
        : name(std::move(n)), pos(p), team(t), hp(h), atk(a) {}
    std::string name;
    Vec3 pos{0};
    int team = -1;  // -1: on no team list
    float hp = 100, atk = 10;
    bool collider = true;
    bool kinematic = false;  // the collider's body moves only when told
    bool sideLayer = false;  // hero or monster layer by team
    bool hurtPoint = false;  // a "hurtpos" child half a unit up
    bool fullHp = true;      // hp max = hp once the derived values are in
    std::vector<std::string> clips;
    std::vector<std::pair<int, float>> attri;  // more base attributes
};

inline Actor* MakeUnit(Engine& engine, const UnitSpec& s) {
    GameObject* go = engine.Create(s.name);
    if (s.sideLayer) go->setLayer(s.team == Actor::team_hero ? layer::Hero : layer::Monster);
    go->transform().setPosition(s.pos);
    if (s.collider) {
        auto* col = go->AddComponent<Collider>();
        if (s.kinematic) {
            col->bodyType = BodyType::Kinematic;
            col->Refresh();
        }
    }
    if (!s.clips.empty()) go->AddComponent<Animation>()->clips = s.clips;
    GameObject* hurt = nullptr;
    if (s.hurtPoint) {
        hurt = engine.Create("hurtpos", go);
        hurt->transform().setLocalPosition(Vec3(0, 0.5f, 0));
    }
    Actor* a = go->AddComponent<Actor>();
    if (hurt) a->ap_hurtpos = hurt;
    a->Init();
    SetBoth(a, AAttri::hp, s.hp);
    SetBoth(a, AAttri::atk, s.atk);
    for (auto [id, v] : s.attri) SetBoth(a, id, v);
    if (s.fullHp) a->mBaseAttri.setv(AAttri::hpmax, s.hp);
    AAttri::Init(*a);
    if (s.fullHp) {
        a->mCurAttri.setv(AAttri::hpmax, s.hp);
        a->mCurAttri.setv(AAttri::hp, s.hp);
    }
    if (s.team >= 0) a->setTeam(s.team);
    return a;
}

}  // namespace qv::test_support
