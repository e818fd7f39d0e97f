/*
 * Builds a small run in memory and records its outward signals so tests can assert on counts
 * instead of screens. SetUp registers the components, clears the static state that outlives a
 * single test, and fills the profile and tables before it creates the camera and the hero. A test
 * then calls BuildLayout, which instantiates LevelJson's levels and begins the run, followed by
 * Enter, and moves time on with Seconds. The fixture's lambdas capture its own address, so
 * TearDown has to detach them from the static signals and the log.
 */
#pragma once
// A headless chapter run for the level-run tests: an engine with physics and
// navigation, the shipped unit templates, a two-row monster table, a small
// three-level layout built in code, fresh profile records, and listeners
// and fakes that count what the run asks of the screens and the menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/drops/drop_mgr.h"
#include "battle/level/npc.h"
#include "battle/level/register_level.h"
#include "battle/run/battle_run.h"
#include "battle/run/chapter_sd.h"
#include "battle/run/lvls_config.h"
#include "battle/run/run_for_combat.h"
#include "combat/actor/actor.h"
#include "combat/actor/actor_sd.h"
#include "combat/damage/hurt_text_canvas.h"
#include "combat/game_layers.h"
#include "combat/register_combat.h"
#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/render_components.h"
#include "platform/core/resources.h"
#include "platform/nav/nav_components.h"
#include "platform/physics/physics_components.h"
#include "support/fake_menu_and_store.h"
#include "support/make_table.h"
#include "support/unit_builder.h"

namespace qv::run_test {

using test_support::Cells;
using test_support::MakeTable;

// One level of the code-built layout: its placeholder names, and whether it
// has a gate to open and an arrow.
inline Json LevelJson(int n, const std::vector<std::string>& monsters, bool gate) {
    // Positions follow from the level number: level 2 has its enterPoint at z 40 and its monsters
    // at z 44, with x 0, 1 and so on in list order.
    Json m = Json::array();
    for (size_t i = 0; i < monsters.size(); ++i)
        m.push_back({{"name", monsters[i]}, {"pos", {float(i), 0, float(n * 20 + 4)}}});
    Json lvl = {{"name", std::to_string(n)},
                {"pos", {0, 0, 0}},
                {"children",
                 {{{"name", "monsters"}, {"children", m}},
                  {{"name", "enterPoint"}, {"pos", {0, 0, float(n * 20)}}},
                  {{"name", "path_arrow"}}}}};
    Json cfg = {{"type", "LvlConfig"}};
    if (gate) {
        lvl["children"].push_back({{"name", "gate"}, {"components", {{{"type", "LvlGate"}}}}});
        // The path begins with the level's own name, as in "1/gate", so it must keep matching the
        // "name" set above. cfg is copied into the level below, so the path has to be added before
        // that.
        cfg["LvlCmptOpenGate"] = {std::to_string(n) + "/gate"};
    }
    lvl["components"] = {cfg};
    return lvl;
}

class RunWorld : public ::testing::Test {
  protected:
    // Declared first because phys and nav are constructed from it; members are destroyed in
    // reverse order, so it also outlives them.
    Engine engine;
    PhysicsSystem phys{engine, GameLayerMatrix()};
    NavSystem nav{engine};
    Actor* hero = nullptr;
    GameObject* layout = nullptr;
    std::vector<std::string> errors;
    // What the run asked for.
    int settlements = 0, collectsOffer = 0, collectsPlain = 0, clears = 0;
    // -1 means no signal has arrived yet; afterwards it is 0 or 1, so a test can tell "hidden"
    // from "never told". bossFill starts at -1 for the same reason.
    int bossBarShown = -1;
    float bossFill = -1;
    int reviveDialogs = 0;
    std::function<void(int)> pendingRevive;
    test_support::FakeMenuAndStore store;
    int& menus = store.menus;
    bool& monthCard = store.monthCard;
    // The real run, with the revive dialog held open until the test answers.
    struct HeldRevive : RunForCombat {
        // Null until SetUp points it at the fixture; ReviveDialog dereferences it unchecked.
        RunWorld* w = nullptr;
        void ReviveDialog(std::function<void(int)> cb) override {
            ++w->reviveDialogs;
            // The test answers by calling pendingRevive with its choice. A second dialog replaces
            // an unanswered callback, while reviveDialogs still counts both.
            w->pendingRevive = std::move(cb);
        }
    } runForCombat;
    // Must stay below runForCombat, whose address it takes, so that it is destroyed first.
    ScopedSeam<CombatRun> runProvided{&runForCombat};
    std::vector<Connection> listening;

    void SetUp() override {
        Resources::Get().SetRoots({std::string(QV_SOURCE_DIR) + "/Assets/Game/Resources/"});
        RegisterEngineComponents();
        RegisterPhysicsComponents();
        RegisterNavComponents();
        RegisterCombatComponents();
        RegisterLevelComponents();
        ComponentRegistry::Get().Add<LvlsConfig>();
        log::SetSink([this](log::Level lv, std::string_view m) {
            // Only errors are kept; warnings and info are dropped here, and a test that needs them
            // sets its own sink.
            if (lv == log::Level::Error) errors.emplace_back(m);
        });
        // Teams, hurt texts, run state and npcs are static, so leftovers from an earlier test in
        // the same process would otherwise leak into this one.
        Actor::ClearTeams();
        HurtTextCanvas::actors.clear();
        BattleRun::Reset();
        Npc::ClearAllNpc();

        runForCombat.w = this;
        listening.push_back(BattleRun::settlementDue.Scoped([this] { ++settlements; }));
        listening.push_back(BattleRun::dropsCollected.Scoped(
            [this](bool offer) { ++(offer ? collectsOffer : collectsPlain); }));
        listening.push_back(DropMgr::poolCleared.Scoped([this] { ++clears; }));
        listening.push_back(
            LvlsConfig::bossBarShown.Scoped([this](bool on) { bossBarShown = on; }));
        listening.push_back(LvlsConfig::bossFill.Scoped([this](float f) { bossFill = f; }));

        Role::ResetProfile();
        // The records are created after the reset and before the lines below, which write progress
        // into them.
        Role::StateForTests().ssd = std::make_unique<Role::ssd_pd>();
        Role::StateForTests().LvlProgress = std::make_unique<Role::lvlprg_pd>();
        Role::LvlProgress->e[1] = 1;
        Role::SetCurChapter(1);
        Role::SetCurLevel(1);
        Role::SetCurMode(0);
        ChapterSD::table =
            MakeTable({{1, {{"aexp", "3"}, {"lvls", "3"}}}, {2, {{"aexp", "4"}, {"lvls", "3"}}}});
        MonsterSD::table = MakeTable(
            {{1101, {{"resname", "actor/monster/thornling"}, {"hp", "100"}}},
             {1110, {{"resname", "actor/monster/elder_stump"}, {"hp", "1000"}, {"isboss", "1"}}}});

        GameObject* cam = engine.Create("MainCamera");
        cam->setTag("MainCamera");
        cam->AddComponent<Camera>();
        hero = Unit("hero", Vec3(0), Actor::team_hero, 100);
        Actor::SetHero(hero);
    }

    void TearDown() override {
        BattleRun::Reset();
        // Dropping the connections stops the static signals from calling lambdas that hold this
        // fixture's address.
        listening.clear();
        Actor::SetHero(nullptr);
        Role::ResetProfile();
        ChapterSD::table = {};
        MonsterSD::table = {};
        log::SetSink(nullptr);
    }

    Actor* Unit(const std::string& name, Vec3 pos, int team, float hp) {
        return test_support::MakeUnit(engine, {name, pos, team, hp});
    }

    // Level 1: two thornlings (one name padded); level 2: a bad placeholder
    // and a thornling; level 3: the boss.
    void BuildLayout(Json levels = Json()) {
        // Null stands for "no argument" and selects the default three levels; a test can pass its
        // own array of LevelJson results.
        if (levels.is_null())
            levels = {LevelJson(1, {"1101", " 1101 "}, true), LevelJson(2, {"abc", "1101"}, true),
                      LevelJson(3, {"1110"}, false)};
        TemplateRes t;
        t.path = "test/layout";
        t.data = {
            {"name", "c_test"}, {"components", {{{"type", "LvlsConfig"}}}}, {"children", levels}};
        layout = engine.Instantiate(t);
        // A failed ASSERT here returns from BuildLayout only, so the calling test carries on
        // without the run having begun.
        ASSERT_NE(layout, nullptr);
        ASSERT_EQ(LvlsConfig::inst, layout->GetComponent<LvlsConfig>());
        BattleRun::Begin(false);
    }
    // Enters level n as the run does (Role::CurLevel first).
    void Enter(int n) {
        Role::SetCurLevel(n);
        LvlsConfig::EnterLvl(n);
    }
    std::vector<Actor*> Monsters() const {
        // Returns a separate list, skipping references that no longer resolve, so KillAll does not
        // walk the team list while deaths may change it.
        std::vector<Actor*> out;
        for (auto& r : Actor::teams[Actor::team_monster])
            if (Actor* a = r.get()) out.push_back(a);
        return out;
    }
    // Kills every listed monster now (their death runs the clear check).
    void KillAll() {
        for (Actor* m : Monsters()) m->EnterAction<ActDeath>();
    }
    void KillHero() {
        hero->mCurAttri.setv(AAttri::hp, 0);
        hero->EnterAction<ActDeath>();
    }
    void Seconds(float s, float dt = 0.02f) {
        // Adding 0.5 rounds to the nearest frame count: 1 second at 0.02 gives 50 frames even if
        // the division lands just below 50. Less than half a step, such as 0.005, runs no frame.
        for (int i = 0, n = int(s / dt + 0.5f); i < n; ++i) engine.Frame(dt);
    }
    int AccountExp() const { return Role::ssd->mAccountExp; }
};

}  // namespace qv::run_test
