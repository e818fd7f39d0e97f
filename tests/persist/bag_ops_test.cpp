// The bag's operations: wearing, taking off, the sort, materials, rewards,
// and pieces the table no longer knows.
#include <gtest/gtest.h>

#include "persist/bag/bag_events.h"
#include "persist/bag/item_sd.h"
#include "persist/bag/strength_sd.h"
#include "persist/equip/compose_sd.h"
#include "persist/equip/equip_wearer.h"
#include "persist/storage/local_save.h"
#include "platform/io/files.h"
#include "profile_fixture.h"
#include "shell/tables/table_error.h"
#include "shell/text/ctt.h"
#include "support/error_log.h"
#include "support/shipped_tables.h"

namespace qv::testing {
namespace {

// Records what the bag asks of the hero.
struct FakeWearer : EquipWearer {
    // Calls are logged in the order they arrive, so the tests below check the sequence as well as
    // the set of calls: a replaced piece must be detached before its successor is attached.
    std::vector<std::string> calls;
    void Attach(const dbEquip& e) override { calls.push_back("on " + std::to_string(e.sdId)); }
    void Detach(const dbEquip& e) override { calls.push_back("off " + std::to_string(e.sdId)); }
    void ChangeLevel(const dbEquip& e, int32_t a, int32_t b) override {
        calls.push_back("lvl " + std::to_string(e.sdId) + " " + std::to_string(a) + ">" +
                        std::to_string(b));
    }
};

class BagTest : public ProfileTest {
  protected:
    void SetUp() override {
        // The code texts the screens and tips look up, as shipped.
        ctt::Load(test_support::ShippedTable("errcode"));
        ProfileTest::SetUp();
        EquipSD::Load(MakeTable({
            {10, {{"etype", "0"}, {"quality", "3"}, {"am1", "atk_e+10"}, {"sfactor", "1"}}},
            {20, {{"etype", "0"}, {"quality", "3"}, {"am1", "atk_e+20"}, {"sfactor", "1"}}},
            {30, {{"etype", "0"}, {"quality", "5"}, {"am1", "atk_e+30"}, {"sfactor", "1"}}},
            {1011, {{"etype", "0"}, {"quality", "1"}, {"am1", "atk_e+20"}, {"sfactor", "2"}}},
            {2011, {{"etype", "1"}, {"quality", "1"}, {"am1", "hp_e+50"}, {"sfactor", "5"}}},
            {3011, {{"etype", "2"}, {"quality", "2"}, {"am1", "atk_e+10"}, {"sfactor", "2.5"}}},
            {3012, {{"etype", "2"}, {"quality", "3"}, {"am1", "atk_e+12"}, {"sfactor", "0"}}},
            {3013, {{"etype", "2"}, {"quality", "4"}, {"am1", "atk_e+30"}, {"sfactor", "0"}}},
            {4011, {{"etype", "3"}, {"quality", "2"}, {"sfactor", "1"}}},
            {9000, {{"etype", "7"}, {"quality", "1"}}},
        }));
        ASSERT_EQ(Load(), 0);
        bag = Role::bag.get();
        // Start from an empty bag and no worn pieces.
        for (auto& p : bag->bagEquipSlots.native()) p = nullptr;
        for (auto& p : bag->equipSlots.native()) p = nullptr;
        wearer.calls.clear();
    }
    void TearDown() override { ProfileTest::TearDown(); }
    Role::PiecePtr Put(int place, int32_t sid, int32_t lvl = 0) {
        auto p = std::make_shared<dbEquip>(sid, lvl);
        bag->bagEquipSlots[place] = p;
        return p;
    }
    std::vector<int32_t> BagIds() const {
        std::vector<int32_t> ids;
        for (auto& p : bag->bagEquipSlots.native())
            if (p) ids.push_back(p->sdId);
        return ids;
    }
    FakeWearer wearer;
    ScopedSeam<EquipWearer> wearerProvided{&wearer};
    Role::baggage_pd* bag = nullptr;
};

TEST_F(BagTest, WearingIntoAFullTypeGivesBackTheWeakerPiece) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    // Rings: 3011 (attriAdd 10), 3012 (12); wearing 3013 sends 3011 back.
    auto r1 = Put(5, 3011), r2 = Put(6, 3012), r3 = Put(7, 3013);
    ASSERT_TRUE(Role::equip(r1));
    ASSERT_TRUE(Role::equip(r2));
    EXPECT_EQ(Role::GetEquipedAttriAddBySlotType(EquipSD::etype_ring), 10);
    EXPECT_FALSE(Role::EquipHasEmptySlot(EquipSD::etype_ring));
    ASSERT_TRUE(Role::equip(r3));
    EXPECT_EQ(bag->equipSlots.get(Role::stype_ring1), r3);
    EXPECT_EQ(bag->equipSlots.get(Role::stype_ring2), r2);
    EXPECT_EQ(bag->bagEquipSlots.get(0), r1);  // first empty place
    EXPECT_EQ(Role::WhereEquip(r1.get()), 1);
    EXPECT_EQ(Role::WhereEquip(r3.get()), 0);
    EXPECT_EQ(wearer.calls,
              (std::vector<std::string>{"on 3011", "on 3012", "off 3011", "on 3013"}));

    // A gun taken off lands in the first empty place, before the new gun's.
    auto g1 = Put(9, 10), g2 = Put(12, 20);
    ASSERT_TRUE(Role::equip(g1));
    ASSERT_TRUE(Role::equip(g2));
    EXPECT_EQ(bag->bagEquipSlots.get(1), g1);
    EXPECT_EQ(bag->bagEquipSlots.get(12), nullptr);
    EXPECT_EQ(Role::GetEquipedAttriAddBySlotType(EquipSD::etype_pet), -1);

    // Not in the bag, or of no type: nothing moves.
    EXPECT_FALSE(Role::equip(g2));
    auto odd = Put(20, 9000);
    EXPECT_FALSE(Role::equip(odd));
    EXPECT_EQ(bag->bagEquipSlots.get(20), odd);
    EXPECT_FALSE(Role::EquipHasEmptySlot(7));
    EXPECT_TRUE(logged.Has("equip etype error"));
}

TEST_F(BagTest, WearingInAChosenSlotGivesBackThePieceWornThere) {
    auto r1 = Put(5, 3011), r2 = Put(6, 3012), r3 = Put(7, 3013);
    // Both ring slots free: the second is taken, as chosen.
    ASSERT_TRUE(Role::EquipInSlot(r3, Role::stype_ring2));
    EXPECT_EQ(bag->equipSlots.get(Role::stype_ring1), nullptr);
    EXPECT_EQ(bag->equipSlots.get(Role::stype_ring2), r3);
    // Without a chosen slot the ring goes to the free ring1, which leaves both ring slots full for
    // the next step.
    ASSERT_TRUE(Role::equip(r1));
    // The stronger ring in slot 3 goes back, not the weakest one.
    ASSERT_TRUE(Role::EquipInSlot(r2, Role::stype_ring2));
    EXPECT_EQ(bag->equipSlots.get(Role::stype_ring1), r1);
    EXPECT_EQ(bag->equipSlots.get(Role::stype_ring2), r2);
    EXPECT_EQ(bag->bagEquipSlots.get(0), r3);
    EXPECT_EQ(wearer.calls,
              (std::vector<std::string>{"on 3013", "on 3011", "off 3013", "on 3012"}));
    // A slot of another type, a worn piece, a piece of no type: nothing moves.
    wearer.calls.clear();
    // The refusals must leave the bag, the worn slots and the wearer untouched, so all three are
    // checked after them.
    auto gun = Put(9, 10), odd = Put(20, 9000);
    EXPECT_FALSE(Role::EquipInSlot(gun, Role::stype_ring1));
    EXPECT_FALSE(Role::EquipInSlot(r1, Role::stype_ring2));
    EXPECT_FALSE(Role::EquipInSlot(odd, Role::stype_gun));
    EXPECT_FALSE(Role::EquipInSlot(gun, 6));
    EXPECT_EQ(bag->bagEquipSlots.get(9), gun);
    EXPECT_EQ(bag->bagEquipSlots.get(20), odd);
    EXPECT_EQ(bag->equipSlots.get(Role::stype_ring1), r1);
    EXPECT_TRUE(wearer.calls.empty());
    // A full bag: the replaced piece takes the place the new one left.
    for (int i = 0; i < Role::BagEquipSlotNum; ++i)
        if (!bag->bagEquipSlots.get(i)) Put(i, 1011);
    // Put overwrites the filler at 300, so the bag stays full until r4 itself leaves. Place 300 is
    // then the one gap r1 can go to, which works only if the new piece is taken out before the old
    // one is put back.
    auto r4 = Put(300, 3013);
    ASSERT_TRUE(Role::EquipInSlot(r4, Role::stype_ring1));
    EXPECT_EQ(bag->bagEquipSlots.get(300), r1);
}

TEST_F(BagTest, TakingOffIntoAFullBagIsRefusedAndLosesNothing) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    auto gun = Put(0, 10);
    ASSERT_TRUE(Role::equip(gun));
    for (int i = 0; i < Role::BagEquipSlotNum; ++i) Put(i, 1011);
    tips.clear();
    EXPECT_FALSE(Role::UnEquip(gun, true));
    EXPECT_EQ(bag->equipSlots.get(Role::stype_gun), gun);
    EXPECT_EQ(tips.size(), 1u);
    EXPECT_EQ(wearer.calls.back(), "on 10");
    // A reward that does not fit says so.
    EXPECT_EQ(Role::AddEquips({20, 30}), (std::vector<int32_t>{20, 30}));
    bag->bagEquipSlots[599] = nullptr;
    EXPECT_EQ(Role::AddEquips({20, 30, 424242}), (std::vector<int32_t>{30, 424242}));
    EXPECT_TRUE(bag->bagEquipSlots.get(599)->IsNew);
    // With room again the take-off goes through.
    bag->bagEquipSlots[3] = nullptr;
    EXPECT_TRUE(Role::UnEquip(gun, true));
    EXPECT_EQ(bag->bagEquipSlots.get(3), gun);
    EXPECT_EQ(wearer.calls.back(), "off 10");
    EXPECT_TRUE(logged.Has("bag full: equipment 30 has no place"));
    EXPECT_TRUE(logged.Has("no equipment 424242"));
}

TEST_F(BagTest, StrengtheningMovesTheBonusOnlyWhenWorn) {
    auto ring = Put(0, 3011, 2);
    // Reset so that the flag checked below can only have been set by chgLvl.
    bag->isdirty.store(false);
    ring->chgLvl(3);
    // The ring still lies in the bag, so its bonus does not count for the hero and the wearer must
    // not hear of the change.
    EXPECT_TRUE(wearer.calls.empty());
    EXPECT_EQ(ring->attriAdd, 17);  // 10 + 3 x 2.5, truncated
    EXPECT_TRUE(bag->isdirty.load());
    ASSERT_TRUE(Role::equip(ring));
    ring->chgLvl(4);
    // For a worn piece the wearer gets the old and the new level, so that it can swap one bonus
    // for the other.
    EXPECT_EQ(wearer.calls.back(), "lvl 3011 3>4");
    EXPECT_EQ(ring->attriAdd, 20);
}

// The type order is fixed and equal qualities stay in ascending id order in both directions; inv
// turns round the quality order alone. Guns 10 and 20 share quality 3 and 30 has 5, so the order
// is 30, 10, 20 normally and 10, 20, 30 with inv.
TEST_F(BagTest, SortGroupsByTypeThenQualityThenId) {
    struct Case {
        bool inv;
        std::vector<int32_t> want;
    };
    for (const Case& c : {Case{false, {30, 10, 20, 2011, 3013, 3012, 3011, 4011, 9000}},
                          Case{true, {10, 20, 30, 2011, 3011, 3012, 3013, 4011, 9000}}}) {
        for (auto& p : bag->bagEquipSlots.native()) p = nullptr;
        // Holes anywhere; a piece of no known type is kept, at the end.
        Put(3, 9000), Put(8, 20), Put(9, 3012), Put(40, 10), Put(41, 4011), Put(50, 30);
        Put(51, 3013), Put(70, 2011), Put(599, 3011);
        // The flag is cleared after the pieces are placed, so the check below measures the sort
        // alone.
        bag->isdirty.store(false);
        ASSERT_TRUE(Role::SortBagAsQuality(c.inv));
        EXPECT_EQ(BagIds(), c.want) << c.inv;
        EXPECT_EQ(bag->bagEquipSlots.get(0)->sdId, c.want[0]);
        // The nine pieces are packed into places 0 to 8, so place 9 must be empty.
        EXPECT_EQ(bag->bagEquipSlots.get(int(c.want.size())), nullptr);
        EXPECT_FALSE(bag->isdirty.load());  // saved with the next real change
        // The flag must be down again after the sort, or later changes could go unsaved.
        EXPECT_FALSE(bag->ignoredirty);
    }
}

TEST_F(BagTest, MaterialsStackAndGo) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    for (auto& s : bag->chaiLiao.native()) s = nullptr;
    Role::AddItem2bag(7, 3);
    Role::AddItem2bag(7, 3);
    EXPECT_EQ(Role::GetMatNum(7), 6);
    EXPECT_EQ(Role::AddItems({8, 8, 9, 10, 11, 12}), (std::vector<int32_t>{12}));
    EXPECT_EQ(Role::GetMatNum(8), 2);
    Role::RmvItem(8);
    EXPECT_EQ(Role::GetItem(8), nullptr);
    EXPECT_EQ(Role::GetMatNum(8), 0);
    EXPECT_TRUE(Role::AddItem2bag(12, 1));  // its place is free again
    EXPECT_TRUE(logged.Has("bag full: material 12 has no place"));
}

TEST_F(BagTest, SavedBagWithHolesAndAnUnknownPieceRoundTrips) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    Put(0, 3011, 4);
    Put(17, 3012, 3);
    Put(599, 20, 1);
    // A new table without 3012: the saved piece is no longer known.
    EquipSD::Load(MakeTable({
        {20, {{"etype", "0"}, {"quality", "3"}, {"am1", "atk_e+20"}, {"sfactor", "1"}}},
        {3011, {{"etype", "2"}, {"quality", "2"}, {"am1", "atk_e+10"}, {"sfactor", "2.5"}}},
        {4011, {{"etype", "3"}, {"quality", "2"}, {"sfactor", "1"}}},
    }));
    bag->equipSlots[Role::stype_pet2] = std::make_shared<dbEquip>(4011, 2);
    bag->ondirty();
    SaveAll();
    const auto before = io::ReadWholeFile(Path(Role::baggage_pd::kFileName));
    Role::ResetProfile();
    ASSERT_EQ(Load(), 0);  // the unknown piece does not stop the load
    bag = Role::bag.get();
    auto unknown = bag->bagEquipSlots.get(17);
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->known());
    EXPECT_EQ(unknown->level, 3);
    EXPECT_EQ(bag->bagEquipSlots.get(0)->attriAdd, 20);
    EXPECT_EQ(bag->bagEquipSlots.get(599)->level, 1);
    EXPECT_EQ(bag->bagEquipSlots.get(5), nullptr);
    EXPECT_EQ(bag->equipSlots.get(Role::stype_pet2)->level, 2);
    EXPECT_EQ(bag->equipSlots.get(Role::stype_pet1), nullptr);
    // Worn at load (pet 4011), the unknown never.
    EXPECT_EQ(wearer.calls, (std::vector<std::string>{}));
    Role::AttachWornEquips();
    EXPECT_EQ(wearer.calls, (std::vector<std::string>{"on 4011"}));
    EXPECT_FALSE(Role::equip(unknown));
    // Written back unchanged.
    bag->ondirty();
    SaveAll();
    EXPECT_EQ(io::ReadWholeFile(Path(Role::baggage_pd::kFileName)), before);
    EXPECT_TRUE(logged.Has("equipment 3012 is no longer in the table"));
}

TEST(BagTables, ComposeStrengthAndItemTablesCheckTheirRows) {
    // Rules are found by their eid, not by the row key: row 1 is looked up as 1011.
    ComposeSD::read(MakeTable(
        {{1, {{"eid", "1011"}, {"eidt", "1012"}, {"upt1", "Attack"}, {"upc1", "20>35"}}}}));
    ASSERT_NE(ComposeSD::Find(1011), nullptr);
    EXPECT_EQ(ComposeSD::Find(1011)->eidt, 1012);
    EXPECT_EQ(*ComposeSD::Find(1011)->Line(1).second, "20>35");
    // Two rows with the same eid would make the lookup ambiguous, so the whole table is refused.
    EXPECT_THROW(ComposeSD::read(MakeTable(
                     {{1, {{"eid", "1"}, {"eidt", "2"}}}, {2, {{"eid", "1"}, {"eidt", "3"}}}})),
                 TableError);
    EXPECT_THROW(ComposeSD::read(MakeTable({{1, {{"eid", "x"}, {"eidt", "2"}}}})), TableError);
    EXPECT_NE(ComposeSD::Find(1011), nullptr);  // the old rules stay

    // Here the row key is the level, so two rows give a highest level of 2 and CostOf(3) is empty.
    StrengthSD::Load(MakeTable(
        {{1, {{"coin", "200"}, {"itemnum", "1"}}}, {2, {{"coin", "300"}, {"itemnum", "2"}}}}));
    EXPECT_EQ(StrengthSD::MaxLevel(), 2);
    EXPECT_EQ(StrengthSD::CostOf(2)->coin, 300);
    EXPECT_FALSE(StrengthSD::CostOf(3));
    EXPECT_THROW(StrengthSD::Load(MakeTable({{1, {{"coin", "-1"}, {"itemnum", "1"}}}})),
                 TableError);
    // A missing itemnum is an error, not a zero cost.
    EXPECT_THROW(StrengthSD::Load(MakeTable({{1, {{"coin", "5"}}}})), TableError);
    // Both refused tables had a single row, so a 2 here shows that neither replaced the loaded
    // one.
    EXPECT_EQ(StrengthSD::MaxLevel(), 2);
}

}  // namespace
}  // namespace qv::testing
