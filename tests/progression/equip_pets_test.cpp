// Pets made from worn pieces: each bound to its own piece, following the
// hero, two places only.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/actions/act_auto_atk.h"
#include "combat/actor/actor.h"
#include "combat/actor/actor_sd.h"
#include "combat/attri/amodifier.h"
#include "combat/attri/combat_modifier_cells.h"
#include "combat/game_layers.h"
#include "combat/register_combat.h"
#include "persist/equip/db_equip.h"
#include "persist/equip/equip_sd.h"
#include "platform/anim/register_anim.h"
#include "platform/core/engine.h"
#include "platform/core/paths.h"
#include "platform/core/render_components.h"
#include "platform/nav/nav_components.h"
#include "platform/physics/physics_components.h"
#include "progression/bag/equip_wear.h"
#include "support/error_log.h"
#include "support/make_table.h"

namespace qv {
namespace {

using test_support::MakeTable;

class PetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        paths::SetResourceDir(QV_RES_DIR);
        RegisterEngineComponents();
        RegisterAnimComponents();
        RegisterPhysicsComponents();
        RegisterNavComponents();
        RegisterCombatComponents();
        Actor::ClearTeams();
        MonsterSD::table = MakeTable(
            {{5001,
              {{"resname", "actor/pet/owlet"}, {"hp", "100"}, {"atk", "20"}, {"mspeed", "6"}}}});
        EquipSD::Load(MakeTable({
            {4011,
             {{"etype", "3"},
              {"quality", "1"},
              {"resname", "5001"},
              {"am1", "atk_e+15"},
              {"am2", "crit+0.05"},
              {"sfactor", "1.5"}}},
            {4099, {{"etype", "3"}, {"quality", "1"}, {"resname", "9999"}, {"sfactor", "1"}}},
        }));
        GameObject* go = engine.Create("hero");
        go->AddComponent<Collider>();
        hero = go->AddComponent<Actor>();
        hero->Init();
        hero->setTeam(Actor::team_hero);
        Actor::SetHero(hero);
    }
    void TearDown() override { Actor::SetHero(nullptr); }
    CombatModifierCells reader;
    ScopedSeam<ModifierCellReader> readerSeam{&reader};
    Engine engine;
    PhysicsSystem physics{engine, GameLayerMatrix()};
    NavSystem nav{engine};
    Actor* hero = nullptr;
};

TEST_F(PetTest, TwoPetsOfOneIdAreTakenOffByTheirOwnPiece) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    dbEquip a(4011, 2), b(4011, 6), c(4011, 0), broken(4099, 0);
    EquipWear::Attach(*hero, a);
    Actor* petA = hero->pet1.get();
    ASSERT_NE(petA, nullptr);
    EXPECT_EQ(petA->gameObject()->name(), "4011");
    EXPECT_EQ(petA->master.get(), hero);
    EXPECT_FALSE(petA->inTeamList());
    EXPECT_EQ(petA->curAction.get(), petA->GetComponent<ActAutoAtk>());
    const float base = petA->mCurAttri.getv(AAttri::atk_e) - 15 - 3;  // row + 2 x 1.5
    EquipWear::Attach(*hero, b);
    Actor* petB = hero->pet2.get();
    ASSERT_NE(petB, nullptr);
    EXPECT_FLOAT_EQ(petB->mCurAttri.getv(AAttri::atk_e), base + 15 + 9);
    EXPECT_FLOAT_EQ(hero->mCurAttri.getv(AAttri::atk_e), 0);  // the pet gets it, not the hero
    // A third pet piece adds neither a pet nor its modifiers.
    EquipWear::Attach(*hero, c);
    EXPECT_EQ(hero->pet1.get(), petA);
    EXPECT_EQ(hero->pet2.get(), petB);
    // Taking off b removes b's pet, not the first one of that name.
    EquipWear::Detach(*hero, b);
    EXPECT_EQ(hero->pet1.get(), petA);
    EXPECT_FALSE(hero->pet2);
    EXPECT_FLOAT_EQ(petA->mCurAttri.getv(AAttri::atk_e), base + 15 + 3);
    // c never made a pet: taking it off leaves a's alone.
    EquipWear::Detach(*hero, c);
    EXPECT_EQ(hero->pet1.get(), petA);
    EquipWear::Detach(*hero, a);
    EXPECT_FALSE(hero->pet1);
    // Left far behind (a wall between them), the pet joins its master.
    EquipWear::Attach(*hero, b);
    Actor* petC = hero->pet1.get();
    ASSERT_NE(petC, nullptr);
    hero->transform().setPosition(Vec3(30, 0, 0));
    engine.Frame(0.02f);
    EXPECT_LT(std::sqrt(Actor::distSqrXZ(petC, hero)), 2.f);
    EquipWear::Detach(*hero, b);
    // A pet that cannot be made adds nothing.
    EquipWear::Attach(*hero, broken);
    EXPECT_FALSE(hero->pet1);
    EXPECT_TRUE(logged.Has("pet 9999 cannot be made"));
}

}  // namespace
}  // namespace qv
