// Weighted rolls: named weight columns and the treasure-box drop groups,
// including tables that must be refused at load.
#include "battle/drops/drop_rates.h"
#include "drops_fixture.h"
#include "shell/tables/table_error.h"

namespace qv::drops_test {
namespace {

// Checks weighted rolls over named columns and over the treasure-box groups. Loading turns the
// weights into running shares that end at 1, and a pick takes the first row whose share is not
// below the given number. The tests pick with chosen numbers first and then roll through scripted
// draws, which also shows that an empty list uses no draw. The box groups are static and stay
// loaded until a later read succeeds.
TEST(DropsRates, NamedWeightsKeepPositiveRowsInOrder) {
    const SdTable t = MakeTable({{11, {{"dr_1", "1"}, {"dr_2", "0"}}},
                                 {12, {{"dr_1", "0"}}},
                                 {13, {{"dr_1", "x"}}},
                                 {14, {}},
                                 {15, {{"dr_1", "3"}}}});
    std::vector<DropRates> list(2);
    list[0].name = "dr_1";
    list[1].name = "dr_2";
    DropRates::Init(list[0], t);
    DropRates::Init(list[1], t);
    ASSERT_EQ(list[0].rates.size(), 2u);
    EXPECT_EQ(list[0].rates[0].sid, 11);
    EXPECT_FLOAT_EQ(list[0].rates[0].fr, 0.25f);
    // Weights 1 and 3 add up to 4, so the shares are 1/4 = 0.25 and 4/4 = 1. ir keeps the row's
    // own weight, 3, and not the running total.
    EXPECT_EQ(list[0].rates[1].ir, 3);
    EXPECT_FLOAT_EQ(list[0].rates[1].fr, 1.f);

    // A number equal to a share still belongs to that row, so 0.25 gives 11 and 0.2501 already
    // gives 15.
    const struct {
        float r;
        int sid;
    } picks[] = {{0.f, 11}, {0.25f, 11}, {0.2501f, 15}, {1.f, 15}};
    for (const auto& p : picks) EXPECT_EQ(list[0].Pick(p.r), p.sid) << p.r;

    Draws draws;
    draws.next = {0.3f};
    EXPECT_EQ(DropRates::Roll("dr_1", list), 15);
    // A column without any positive weight and an unknown name roll none,
    // without drawing.
    EXPECT_TRUE(list[1].rates.empty());
    EXPECT_EQ(DropRates::Roll("dr_2", list), 0);
    EXPECT_EQ(DropRates::Roll("dr_9", list), 0);
    // The one scripted draw was used by the first roll, so a further draw would have set overrun.
    EXPECT_FALSE(draws.overrun);
}

// Makes a table of one box row. The group and the rate are passed as text so that a test can also
// give cells that are not numbers.
SdTable BoxRow(int key, const char* idx, const char* rate, int id = 1) {
    return MakeTable({{key,
                       {{"dropidx", idx},
                        {"itemtype", "2"},
                        {"itemid", std::to_string(id)},
                        {"itemcount", "3"},
                        {"rate", rate}}}});
}

TEST(DropsRates, BoxGroupsRollByWeight) {
    auto row = [](const char* idx, const char* rate, const char* id) {
        return Cells{{"dropidx", idx},
                     {"itemtype", "2"},
                     {"itemid", id},
                     {"itemcount", "3"},
                     {"rate", rate}};
    };
    const SdTable t = MakeTable(
        {{1, row("0", "1", "901")}, {2, row("2", "5", "902")}, {3, row("0", "3", "903")}});
    RollBoxDropSD::read(t);
    ASSERT_EQ(RollBoxDropSD::alls[0].size(), 2u);
    EXPECT_FLOAT_EQ(RollBoxDropSD::alls[0][0].fr, 0.25f);
    EXPECT_EQ(RollBoxDropSD::pick(0, 0.25f)->itemid, 901);
    EXPECT_EQ(RollBoxDropSD::pick(0, 0.26f)->itemid, 903);
    // A group's only row has the share 1 whatever its weight, so 0.9 finds it.
    EXPECT_EQ(RollBoxDropSD::pick(2, 0.9f)->itemcount, 3);
    // Empty or unknown groups roll none.
    Draws draws;
    // Group 1 is valid but has no rows in this table, while 4 and -1 lie outside the groups 0 to
    // 3.
    EXPECT_EQ(RollBoxDropSD::roll(1), nullptr);
    EXPECT_EQ(RollBoxDropSD::roll(4), nullptr);
    EXPECT_EQ(RollBoxDropSD::roll(-1), nullptr);
    EXPECT_FALSE(draws.overrun);
}

TEST(DropsRates, BadBoxTablesAreRefusedAndTheOldOneStays) {
    // The good row goes into group 3, which none of the bad tables use, so a refused read that had
    // already cleared or replaced the groups would show there.
    RollBoxDropSD::read(BoxRow(1, "3", "2", 777));
    const struct {
        const char* name;
        SdTable table;
    } bad[] = {
        {"dropidx 4", BoxRow(1, "4", "1")},
        {"dropidx -1", BoxRow(1, "-1", "1")},
        {"dropidx not a number", BoxRow(1, "a", "1")},
        {"negative rate", BoxRow(1, "0", "-2")},
        {"group without weight", BoxRow(1, "1", "0")},
        {"missing rate",
         MakeTable(
             {{1, {{"dropidx", "0"}, {"itemtype", "1"}, {"itemid", "1"}, {"itemcount", "1"}}}})},
    };
    for (const auto& b : bad) {
        EXPECT_THROW(RollBoxDropSD::read(b.table), TableError) << b.name;
        ASSERT_EQ(RollBoxDropSD::alls[3].size(), 1u) << b.name;
        EXPECT_EQ(RollBoxDropSD::alls[3][0].itemid, 777);
    }
}

}  // namespace
}  // namespace qv::drops_test
