// Weighted rolls: named weight columns and the treasure-box drop groups,
// including tables that must be refused at load.
#include "battle/drops/drop_rates.h"
#include "drops_fixture.h"
#include "persist/bag/item_sd.h"
#include "persist/equip/equip_sd.h"
#include "shell/tables/table_check.h"
#include "shell/tables/table_error.h"
#include "support/error_log.h"

namespace qv::drops_test {
namespace {

TEST(DropsRates, NamedWeightsKeepPositiveRowsInOrder) {
    // Only rows 11 and 15 have a positive number in dr_1. A zero, a cell that is no number and a
    // missing cell all leave the row out without an error.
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
    // fr is the running share of the total weight, ir the row's own weight: with 1 and 3 the
    // shares are 1/4 = 0.25 and 4/4 = 1.
    EXPECT_FLOAT_EQ(list[0].rates[0].fr, 0.25f);
    EXPECT_EQ(list[0].rates[1].ir, 3);
    EXPECT_FLOAT_EQ(list[0].rates[1].fr, 1.f);

    // A row owns the range up to and including its fr: 0.25 still picks 11, 0.2501 already 15.
    // Both ends, 0 and 1, give a row.
    const struct {
        float r;
        int sid;
    } picks[] = {{0.f, 11}, {0.25f, 11}, {0.2501f, 15}, {1.f, 15}};
    for (const auto& p : picks) EXPECT_EQ(list[0].Pick(p.r), p.sid) << p.r;

    Draws draws;
    // Only one number is queued, and the first Roll uses it (0.3 is above 0.25, hence 15). A draw
    // by either of the later calls would set overrun.
    draws.next = {0.3f};
    EXPECT_EQ(DropRates::Roll("dr_1", list), 15);
    // A column without any positive weight and an unknown name roll none,
    // without drawing.
    EXPECT_TRUE(list[1].rates.empty());
    EXPECT_EQ(DropRates::Roll("dr_2", list), 0);
    EXPECT_EQ(DropRates::Roll("dr_9", list), 0);
    EXPECT_FALSE(draws.overrun);
}

// The prizes name equipment and materials of these tables.
void PrizeTables() {
    // Has to run before RollBoxDropSD::read, which reports prizes whose id these tables do not
    // hold, such as 9999 below.
    EquipSD::Load(MakeTable({{1011, {{"etype", "0"}}}}));
    ItemSD::Load(MakeTable({{901, {}}, {902, {}}, {903, {}}, {777, {}}}));
}

// The defaults describe a valid prize, so a bad row differs from a good one only in the cells it
// passes.
Cells BoxCells(const char* idx, const char* rate, const char* type = "2", const char* id = "901",
               const char* count = "3") {
    return Cells{
        {"dropidx", idx}, {"itemtype", type}, {"itemid", id}, {"itemcount", count}, {"rate", rate}};
}

TEST(DropsRates, BoxGroupsRollByWeight) {
    PrizeTables();
    const SdTable t = MakeTable({{1, BoxCells("0", "1", "2", "901")},
                                 {2, BoxCells("2", "5", "2", "902")},
                                 {3, BoxCells("0", "3", "2", "903")}});
    RollBoxDropSD::read(t);
    // Rows are grouped by dropidx and weighted within their group: row 2 with its weight of 5
    // belongs to group 2 and does not change the shares 1/4 and 4/4 of group 0.
    ASSERT_EQ(RollBoxDropSD::alls[0].size(), 2u);
    EXPECT_FLOAT_EQ(RollBoxDropSD::alls[0][0].fr, 0.25f);
    EXPECT_EQ(RollBoxDropSD::pick(0, 0.25f)->itemid, 901);
    EXPECT_EQ(RollBoxDropSD::pick(0, 0.26f)->itemid, 903);
    EXPECT_EQ(RollBoxDropSD::pick(2, 0.9f)->itemcount, 3);
    // Empty or unknown groups roll none.
    Draws draws;
    // Group 1 exists but has no prizes here; 4 and -1 lie outside the groups 0 to 3. All three
    // return null before drawing.
    EXPECT_EQ(RollBoxDropSD::roll(1), nullptr);
    EXPECT_EQ(RollBoxDropSD::roll(4), nullptr);
    EXPECT_EQ(RollBoxDropSD::roll(-1), nullptr);
    EXPECT_FALSE(draws.overrun);
}

TEST(DropsRates, ABadPrizeIsLeftOutAndTheRestOfTheBoxStays) {
    qv::test_support::ErrorLog logged;  // the bad rows and faults this test provokes
    PrizeTables();
    // Drops problems collected by earlier reads, so that the first row below finds only its own.
    TableProblems::Clear();
    const struct {
        // The column the one reported problem must name. A missing rate is a fault here, while
        // DropRates::Init passes over a missing weight. In the row with type 0 only the count of
        // -20 is reported, not the id 0.
        const char* column;
        Cells cells;
    } bad[] = {
        {"dropidx", BoxCells("4", "1")},
        {"dropidx", BoxCells("-1", "1")},
        {"dropidx", BoxCells("a", "1")},
        {"rate", BoxCells("0", "-2")},
        {"rate", {{"dropidx", "0"}, {"itemtype", "1"}, {"itemid", "1011"}, {"itemcount", "1"}}},
        {"itemtype", BoxCells("0", "1", "5")},
        {"itemid", BoxCells("0", "1", "1", "9999")},
        {"itemid", BoxCells("0", "1", "2", "9999")},
        {"itemid", BoxCells("0", "1", "2", "")},
        {"itemcount", BoxCells("0", "1", "0", "0", "-20")},
        {"itemcount", BoxCells("0", "1", "2", "901", "0")},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.column);
        // Row 2 is valid and shares group 0 with most of the bad rows, so it shows that one bad
        // prize does not take its neighbours along.
        RollBoxDropSD::read(MakeTable({{1, b.cells}, {2, BoxCells("0", "2", "2", "777")}}));
        ASSERT_EQ(RollBoxDropSD::alls[0].size(), 1u);
        EXPECT_EQ(RollBoxDropSD::alls[0][0].itemid, 777);
        // Take also empties the list; otherwise the second round would find two problems.
        std::vector<CellError> problems = TableProblems::Take();
        ASSERT_EQ(problems.size(), 1u);
        // rfind from position 0 tests for a prefix: the text must start with table, row id and
        // column, and the wording after them is free.
        EXPECT_EQ(problems[0].Text().rfind(std::string("tboxdrop:1:") + b.column + ": ", 0), 0u)
            << problems[0].Text();
    }
}

TEST(DropsRates, ABoxWithoutWeightRefusesTheTableAndTheOldOneStays) {
    PrizeTables();
    // Gives the failing read an old table to preserve. Group 3 is used because the refused table
    // fills only group 1, so a read that cleared the groups before checking would be noticed.
    RollBoxDropSD::read(MakeTable({{1, BoxCells("3", "2", "2", "777")}}));
    EXPECT_THROW(RollBoxDropSD::read(MakeTable({{1, BoxCells("1", "0")}})), TableError);
    ASSERT_EQ(RollBoxDropSD::alls[3].size(), 1u);
    EXPECT_EQ(RollBoxDropSD::alls[3][0].itemid, 777);
}

}  // namespace
}  // namespace qv::drops_test
