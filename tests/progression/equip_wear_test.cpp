// Wearing and taking off pieces on a unit: skills counted per piece, the
// bullet cleared with the gun, attributes back exactly, the talent roll.
#include "progression/bag/equip_wear.h"

#include <gtest/gtest.h>

#include "combat/actor/actor.h"
#include "combat/attri/attri.h"
#include "combat/attri/combat_modifier_cells.h"
#include "persist/equip/db_equip.h"
#include "persist/equip/equip_sd.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_components.h"
#include "skills/skill_list.h"
#include "support/error_log.h"
#include "support/make_table.h"

namespace qv {
namespace {

using test_support::MakeTable;

class WearTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EquipSD::Load(MakeTable({
            {3090, {{"etype", "2"}, {"quality", "1"}, {"am1", "dmaster+1"}, {"sfactor", "4"}}},
            {3011,
             {{"etype", "2"},
              {"quality", "2"},
              {"am1", "atk_e+10"},
              {"am2", "crit+0.07"},
              {"sfactor", "0.7"},
              {"skill", "3051"}}},
            {1011,
             {{"etype", "0"},
              {"quality", "1"},
              {"am1", "atk_e+20"},
              {"sfactor", "2"},
              {"wbm", "x/not_there"},
              {"wfs", "sound/f"},
              {"whs", "sound/h"}}},
        }));
        GameObject* go = engine.Create("hero");
        go->AddComponent<Collider>();
        hero = go->AddComponent<Actor>();
        hero->Init();
        for (int i : {AAttri::atk, AAttri::hp, AAttri::hpmax}) {
            hero->mBaseAttri.setv(i, 100.3f);
            hero->mCurAttri.setv(i, 100.3f);
        }
        AAttri::Init(*hero);
    }
    std::vector<float> Attrs() const {
        std::vector<float> v;
        for (int i = 0; i < AAttri::num; ++i) v.push_back(hero->mCurAttri.getv(i));
        return v;
    }
    CombatModifierCells reader;
    SkillListFactory lists;
    ScopedSeam<ModifierCellReader> readerSeam{&reader};
    ScopedSeam<SkillListMaker> listsSeam{&lists};
    Engine engine;
    Actor* hero = nullptr;
};

TEST_F(WearTest, RoundTripReturnsEveryAttributeSkillAndBullet) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    const auto start = Attrs();
    dbEquip r1(3011, 10), r2(3011, 3), gun(1011, 5);
    EXPECT_EQ(r1.attriAdd, 17);  // 10 x 0.7 + 10, in 32-bit floats
    EquipWear::Attach(*hero, r1);
    EquipWear::Attach(*hero, r2);
    EquipWear::Attach(*hero, gun);
    EXPECT_EQ(hero->SkillsInEquip, (std::vector<int>{3051}));
    EXPECT_NEAR(hero->mCurAttri.getv(AAttri::atk_e), 10 + 7 + 10 + 2.1f + 20 + 10, 1e-4);
    SkillList* l = SkillList::Of(hero);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->wfs, "sound/f");
    EXPECT_EQ(l->wbm, "");  // a bullet model that does not exist is none
    l->wbm = "eff/skill/arrow_bow";
    // Strengthening a worn piece moves exactly one level's bonus.
    EquipWear::LevelBonus(*hero, r2, 3, true);
    EquipWear::LevelBonus(*hero, r2, 4, false);
    r2.level = 4;
    EquipWear::Detach(*hero, r1);
    EXPECT_EQ(hero->SkillsInEquip, (std::vector<int>{3051}));  // r2 still grants it
    EquipWear::Detach(*hero, r2);
    EXPECT_TRUE(hero->SkillsInEquip.empty());
    EquipWear::Detach(*hero, gun);
    EXPECT_EQ(l->wbm, "");         // the bullet goes with the gun in every case
    EXPECT_EQ(l->wfs, "sound/f");  // the sounds stay until another gun
    EXPECT_EQ(Attrs(), start);
    EXPECT_TRUE(logged.Has("bullet model x/not_there not found"));
}

TEST_F(WearTest, StrengtheningATargetOutsideTheSlotsIsSkipped) {
    const auto start = Attrs();
    dbEquip odd(3090, 7);
    EXPECT_EQ(EquipSD::getStrengthModifyAttr(3090), AAttri::dmaster);
    // Level 7 with sfactor 4 would be a bonus of 28, and none of it may land in an attribute.
    EquipWear::LevelBonus(*hero, odd, 7, false);
    EXPECT_EQ(Attrs(), start);
}

}  // namespace
}  // namespace qv
