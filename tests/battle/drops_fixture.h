/*
 * Gives the drop and perk tests one known starting state, although the drop manager, the profile,
 * the actor teams and the modifier targets are static and carry over from test to test. SetUp
 * registers the component types, resets those statics, loads models and tables, and creates the
 * canvas and the hero last. A test then places units with Unit, overwrites attributes with Set,
 * queues random numbers in draws and advances time with Frames. TearDown clears the statics again
 * while the engine still exists.
 */
#pragma once
// A headless world for the drop and perk tests: an engine with the widget
// and perk components registered, the shipped templates, scripted random
// draws, a hero, fresh profile records and small level-up and perk tables.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "battle/drops/drop_mgr.h"
#include "battle/drops/register_drops.h"
#include "battle/perks/battle_ads.h"
#include "battle/perks/register_perks.h"
#include "battle/perks/ui_skill_sel.h"
#include "battle/run/battle_run.h"
#include "battle/run/hero_level_up.h"
#include "battle/run/run_for_combat.h"
#include "combat/actor/actor.h"
#include "combat/attri/modifier_targets.h"
#include "combat/damage/hurt_text_canvas.h"
#include "persist/bag/baggage_pd.h"
#include "persist/profile/level_tables.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/render_components.h"
#include "platform/core/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui.h"
#include "shell/main.h"
#include "shell/small_components.h"
#include "shell/text/language.h"
#include "support/fake_ads.h"
#include "support/make_table.h"
#include "support/scripted_draws.h"
#include "support/unit_builder.h"

namespace qv::drops_test {

using test_support::Cells;
using test_support::MakeTable;

using test_support::Draws;

class World : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so ads outlives the engine and its components.
    test_support::FakeAds ads;
    Engine engine;
    Draws draws;
    Actor* hero = nullptr;
    GameObject* canvas = nullptr;

    void SetUp() override {
        Resources::Get().SetRoots({std::string(QV_SOURCE_DIR) + "/Assets/Game/Resources/"});
        RegisterEngineComponents();
        RegisterUiComponents();
        ComponentRegistry::Get().Add<Language>();
        ModifierTargets::inst().Reset();
        RegisterDropsComponents();
        RegisterPerksComponents();
        Actor::ClearTeams();
        HurtTextCanvas::actors.clear();
        DropMgr::StateForTests().DropCoinTimes = 1.f;
        DropMgr::StateForTests().SkillUpExpAddPercent = 0.f;
        // The pool is static, so coins, experience, items and models of an earlier test would be
        // counted in this one.
        DropMgr::clear();
        DropMgr::StateForTests().CoinModel = DropMgr::LoadModel("dropModel/coin");
        DropMgr::StateForTests().ExpModel = DropMgr::LoadModel("dropModel/exp");
        // Two rows make the item index draw easy to follow: 0.0 picks 901, while 0.6 and 0.9 pick
        // 902.
        DropMgr::InitItems(MakeTable({{901, {{"dropmodel", "dropModel/item901"}}},
                                      {902, {{"dropmodel", "dropModel/item902"}}}}));
        Role::ResetProfile();
        Role::StateForTests().ssd = std::make_unique<Role::ssd_pd>();
        Role::StateForTests().bag = std::make_unique<Role::baggage_pd>();
        // The thresholds are totals, not steps: 45 experience is past 10 and 30, so it stands at
        // 45 of 60 toward the next level.
        LevelUpSD::read(
            MakeTable({{1, {{"exp", "10"}}}, {2, {{"exp", "30"}}}, {3, {{"exp", "60"}}}}));
        Role::SetCurExp(0);

        canvas = engine.Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<UICanvas>();
        hero = Unit("hero", Vec3(0), Actor::team_hero);
        Actor::SetHero(hero);
    }
    // Runs before the engine member is destroyed, so that the static model list and the static
    // hero pointer do not outlive the objects they refer to.
    void TearDown() override {
        DropMgr::clear();
        BattleRun::Reset();
        Actor::SetHero(nullptr);
        Role::ResetProfile();
        UISkillSel::SkillLib.clear();
        ModifierTargets::inst().Reset();
    }

    Actor* Unit(const std::string& name, Vec3 pos, int team, float hp = 100) {
        test_support::UnitSpec s{name, pos, team, hp};
        s.fullHp = false;
        s.kinematic = true;  // a body for its size, moved only by the fight
        return test_support::MakeUnit(engine, s);
    }
    // Writes the base and the current value together, so that a reader of either set sees the same
    // number.
    static void Set(Actor* a, int id, float v) {
        a->mBaseAttri.setv(id, v);
        a->mCurAttri.setv(id, v);
    }
    // At the default step 50 frames make one second of game time at normal speed.
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
};

}  // namespace qv::drops_test
