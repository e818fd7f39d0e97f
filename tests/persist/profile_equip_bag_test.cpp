// Pieces of equipment derived from the "equip" table, and the bag places.
#include <gtest/gtest.h>

#include "profile_fixture.h"
#include "shell/tables/table_error.h"
#include "support/error_log.h"

namespace qv::testing {
namespace {

// Checks what the equipment table yields for a piece and where the bag puts pieces and materials.
// The first test loads its own rows into the static EquipSD table; the others use the fixture's
// rows and need a successful Load before they touch Role::bag. A place number, -1 or false tells
// the caller whether something was placed.
TEST(EquipModel, MainStatFollowsLevelAndFactor) {
    EquipSD::Load(MakeTable({
        {1, {{"etype", "2"}, {"quality", "4"}, {"am1", "atk_e+10"}, {"sfactor", "2.5"}}},
        {2, {{"etype", "2"}, {"quality", "1"}, {"am1", "atk_e+10"}, {"sfactor", "0"}}},
        {3, {{"etype", "3"}, {"quality", "1"}, {"sfactor", "x"}}},
        {4, {{"etype", "0"}, {"quality", "1"}, {"am1", "atk_e"}, {"sfactor", "1"}}},
        {5, {{"etype", "0"}, {"quality", "1"}, {"am1", "atk_e+10"}}},
        {6, {{"etype", "0"}, {"quality", "1"}, {"am1", "atk_e+10"}, {"sfactor", "0.7"}}},
    }));
    struct Case {
        int32_t id, level, want;
    };
    // The wanted values fit base plus factor times level with the fraction dropped: row 1 at level
    // 3 is 10 + 2.5 * 3 = 17.5, so 17. Row 6 must reach 17 from 0.7 * 10 and not stop at 16. A
    // missing "am1", a modifier without a number and an unknown id all give 0.
    for (Case c : {Case{1, 3, 17}, Case{1, 0, 10}, Case{2, 0, 10}, Case{2, 9, 10}, Case{3, 5, 0},
                   Case{4, 5, 0}, Case{6, 10, 17}, Case{99, 1, 0}})
        EXPECT_EQ(EquipSD::getAttrAdd(c.id, c.level), c.want) << c.id << " @" << c.level;
    EXPECT_THROW(EquipSD::getAttrAdd(5, 1), TableError);  // "am1" without "sfactor"

    dbEquip ring(1, 3);
    EXPECT_EQ(ring.etype, EquipSD::etype_ring);
    EXPECT_EQ(ring.quality, 4);
    EXPECT_EQ(ring.attriAdd, 17);
    // Building a piece with an unknown id throws, while getAttrAdd answers 0 for the same id.
    EXPECT_THROW(dbEquip(99, 0), TableError);

    // The full modifier reader of the combat side replaces the plain one.
    struct FullReader : ModifierCellReader {
        std::optional<EquipSD::MainModifier> Read(std::string_view) override {
            return EquipSD::MainModifier{7, 3.f};
        }
    } full;
    {
        // The reader is in use only until this block ends. Row 2 has factor 0, so the 3 is the
        // reader's own value.
        ScopedSeam<ModifierCellReader> provided(&full);
        EXPECT_EQ(EquipSD::getStrengthModifyAttr(1), 7);
        EXPECT_EQ(EquipSD::getAttrAdd(2, 0), 3);
    }
    EXPECT_EQ(EquipSD::getStrengthModifyAttr(1), -1);
    EXPECT_EQ(EquipSD::getStrengthModifyAttr(3), -1);
}

TEST_F(ProfileTest, PiecesGoToTheirSlotsAndTheFirstFreePlace) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    ASSERT_EQ(Load(), 0);
    auto& b = *Role::bag;
    auto ring1 = std::make_shared<dbEquip>(3011, 0), ring2 = std::make_shared<dbEquip>(3012, 0);
    EXPECT_EQ(b.Add2Equip(ring1), Role::stype_ring1);
    EXPECT_EQ(b.Add2Equip(ring2), Role::stype_ring2);
    EXPECT_EQ(b.Add2Equip(std::make_shared<dbEquip>(4011, 0)), Role::stype_pet1);
    EXPECT_EQ(b.Add2Equip(std::make_shared<dbEquip>(4011, 1)), Role::stype_pet2);
    EXPECT_EQ(b.equipSlots.get(Role::stype_ring1), ring1);  // same object, not a copy

    auto odd = std::make_shared<dbEquip>();
    odd->etype = 7;
    EXPECT_EQ(b.Add2Equip(odd), -1);             // distinct from the gun slot
    EXPECT_EQ(b.equipSlots.get(0)->sdId, 1011);  // not replaced

    // Bag places fill from the first empty one; a full bag refuses.
    b.bagEquipSlots[0] = nullptr;
    for (int i = 0; i < Role::BagEquipSlotNum; ++i)
        ASSERT_TRUE(b.Add2bag(std::make_shared<dbEquip>(1011, i % 5))) << i;
    EXPECT_EQ(b.bagEquipSlots.get(0)->level, 0);
    EXPECT_EQ(b.bagEquipSlots.get(599)->level, 599 % 5);
    EXPECT_FALSE(b.Add2bag(std::make_shared<dbEquip>(2011, 0)));
    EXPECT_TRUE(logged.Has("bag full: equipment 2011 has no place"));
}

TEST_F(ProfileTest, MaterialsStackAndAFullPlaceListRefusesNewKinds) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    ASSERT_EQ(Load(), 0);
    auto& b = *Role::bag;
    b.isdirty.store(false);
    EXPECT_TRUE(b.AddItem2bag(7, 3));
    EXPECT_TRUE(b.AddItem2bag(7, 3));
    EXPECT_EQ(b.GetMatNum(7), 6);
    EXPECT_TRUE(b.isdirty.load());
    int stacks = 0;
    for (auto& s : b.chaiLiao.native()) stacks += s && s->sid() == 7;
    EXPECT_EQ(stacks, 1);

    b.isdirty.store(false);
    EXPECT_TRUE(b.AddItem2bag(0, 5));
    EXPECT_TRUE(b.AddItem2bag(8, 0));
    EXPECT_FALSE(b.isdirty.load());
    EXPECT_EQ(b.GetItem(8), nullptr);

    // 901 (from "borth") and 7 hold two places; three more kinds fit.
    EXPECT_TRUE(b.AddItem2bag(10, 1));
    EXPECT_TRUE(b.AddItem2bag(11, 1));
    EXPECT_TRUE(b.AddItem2bag(12, 1));
    EXPECT_FALSE(b.AddItem2bag(13, 1));
    EXPECT_EQ(b.GetMatNum(13), 0);
    EXPECT_TRUE(b.AddItem2bag(12, 4));  // an existing kind still stacks
    EXPECT_EQ(b.GetMatNum(12), 5);
    EXPECT_TRUE(logged.Has("bag full: material 13 has no place"));
}

}  // namespace
}  // namespace qv::testing
