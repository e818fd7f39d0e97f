#pragma once
// A headless world with real physics for skill tests: an engine, the physics
// system (unit bodies included), skill tables built from CSV text, units made
// in code, walls, and a probe skill kind that records when it fires.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/actor/actor.h"
#include "combat/damage/hurt_text_canvas.h"
#include "combat/game_layers.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/render_components.h"
#include "platform/core/resources.h"
#include "platform/physics/physics_components.h"
#include "shell/layers.h"
#include "shell/register.h"
#include "shell/tables/csv_reader.h"
#include "skills/projectile_skills.h"
#include "skills/register_skills.h"
#include "skills/skill_cast_obj.h"
#include "skills/skill_list.h"
#include "skills/skill_modifiers.h"
#include "support/error_log.h"
#include "support/unit_builder.h"

namespace qv::skills_test {

// A kind that records the game time of every Fire().
class ProbeSkill : public Skill {
  public:
    QV_COMPONENT(ProbeSkill)
    std::vector<double> fired;
    void Fire() override { fired.push_back(Engine::Get().clock().time()); }
    struct sdata : MSkillSD::sdata {
        void read(const SdRecord&) override {}
        Skill* create(Actor& a) const override {
            return a.gameObject()->AddComponent<ProbeSkill>();
        }
    };
};

inline const char* kMskillsHead =
    "id,name,ctype,playani,cdt,dt,atks_add,ttype,ttype_arg1,atk_target,yj_time,yj_tx,atk_time,"
    "atk_d,atk_n,ha_1,hda_1,arg1,arg2,arg3,arg4,arg5,arg6,arg7,arg8\n"
    "types\n"
    "comments\n";
inline const char* kSaffectHead =
    "id,name,hurt_eff,hurt_epos,atype,arg1,arg2,eff,effpos,buff,gb,cfly_eff,cfly_speed,cfly_c\n"
    "int,string,res,int,int,float,float,res,int,buff,buff,res,float,int\n"
    "c,c,c,c,c,c,c,c,c,c,c,c,c,c\n";

struct World {
    SkillListFactory skillLists;
    ScopedSeam<SkillListMaker> skillListsProvided{&skillLists};
    Engine engine;
    PhysicsSystem physics{engine, GameLayerMatrix()};

    World() {
        Resources::Get().SetRoots({std::string(QV_SOURCE_DIR) + "/Assets/Game/Resources/"});
        Actor::ClearTeams();
        Actor::SetHero(nullptr);
        HurtTextCanvas::actors.clear();
        RegisterEngineComponents();
        RegisterShellComponents();
        RegisterSkillComponents();
        SkillCastObj::ClearPool();
        ProjectileGlobals::MonsterGlobalSpeedSale = 1.f;
        MSkillSD::RegisterKind("probe", [] { return std::make_unique<ProbeSkill::sdata>(); });
        rnd::Seed(7);
    }
    ~World() {
        SkillCastObj::ClearPool();
        MSkillSD::alls.clear();
        SkillHitAffectSD::alls.clear();
        ProjectileGlobals::MonsterGlobalSpeedSale = 1.f;
    }

    // Tables from rows (the header lines are added).
    static void Affects(const std::string& rows) {
        SkillHitAffectSD::read(CSVReader::ExplainString(std::string(kSaffectHead) + rows));
    }
    static void Skills(const std::string& rows) {
        MSkillSD::read(CSVReader::ExplainString(std::string(kMskillsHead) + rows));
    }

    // A unit with a 1 x 1 box body at pos facing +z; clips are "NAME LENGTH" texts.
    Actor* Unit(const std::string& name, Vec3 pos, int team, std::vector<int> skills = {},
                float hp = 1000, float atk = 10, std::vector<std::string> clips = {}) {
        test_support::UnitSpec s{name, pos, team, hp, atk};
        s.kinematic = s.sideLayer = s.hurtPoint = true;
        s.fullHp = false;
        s.clips = std::move(clips);
        s.attri = {{AAttri::atksd, 1}, {AAttri::atk_d, 10}};
        Actor* a = test_support::MakeUnit(engine, s);
        for (int id : skills) a->skills->Attach(*a, id);
        if (a->skills->Count() > 0) a->skills->AsDefSkill(a->skills->Count() - 1);
        if (team == Actor::team_hero && !Actor::hero) Actor::SetHero(a);
        return a;
    }
    static void Base(Actor* a, int id, float v) {
        a->mBaseAttri.setv(id, v);
        a->mCurAttri.setv(id, v);
    }
    static void Cur(Actor* a, int id, float v) { a->mCurAttri.setv(id, v); }

    // A wall box centred at pos with size (x, z).
    GameObject* Wall(Vec3 pos, Vec2 size) {
        GameObject* go = engine.Create("wall");
        go->setLayer(layer::Wall);
        go->transform().setPosition(pos);
        auto* c = go->AddComponent<Collider>();
        c->size = Vec3(size.x, 3, size.y);
        c->Refresh();
        return go;
    }

    static Skill* SkillOf(Actor* a, int index = 0) { return SkillList::Of(a)->At(index); }
    static float Hp(Actor* a) { return a->mCurAttri.getv(AAttri::hp); }

    // A projectile of the skill at pos heading along yaw (degrees).
    static SkillCastObj* Shot(Skill* s, Vec3 pos, float yaw, float speed,
                              const std::string& tpl = "eff/skill/arrow_hero") {
        SkillCastObj* p = SkillCastObj::Spawn(tpl);
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        p->transform().setPosition(pos);
        p->transform().setRotation(QuatFromEuler(Vec3(0, yaw, 0)));
        p->Init(s, speed);
        return p;
    }

    void Frames(int n, float dt = 0.01f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    // Runs frames until pred holds (at most max frames); true when it held.
    bool Until(const std::function<bool()>& pred, int max = 2000, float dt = 0.01f) {
        for (int i = 0; i < max; ++i) {
            if (pred()) return true;
            engine.Frame(dt);
        }
        return pred();
    }
};

using Errors = test_support::ErrorLog;

}  // namespace qv::skills_test
