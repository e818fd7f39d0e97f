// The attribute block: slots, names, listeners, exact deltas, derived values.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "attri_test_util.h"
#include "combat/attri/attri.h"

namespace qv {
namespace {

using attri_test::ErrorLog;
using attri_test::TestUnit;

// Checks an attribute block by writing slots and reading back values, listener calls and log
// lines. setv and addv store a number and then call the slot's listeners with the old one, even
// when nothing changed. shiftv adds and takes away amounts through an exact sum, so within its
// range they cancel without drift. AAttri::Init uses listeners to keep the derived slots of a
// unit's current block up to date, so base values go in before it and later changes after it.
// Tests that count messages make the ErrorLog before the first call that may log.
TEST(AttriBlock, NewBlockIsZeroButLives) {
    AAttri a;
    for (int i = 0; i < AAttri::num; ++i) {
        EXPECT_EQ(a.getv(i), i == AAttri::lifec ? 1.f : 0.f) << "slot " << i;
    }
}

TEST(AttriBlock, NameMapHoldsExactlyTheNamedIds) {
    int named = 0;
    for (int id = -1; id <= 120; ++id) {
        const std::string_view n = AAttri::int2name(id);
        const bool unnamed = id < 0 || id == 42 || id == 45 || id == AAttri::wd || id == 104 ||
                             (id > 47 && id < 100) || id > 113;
        EXPECT_EQ(n.empty(), unnamed) << "id " << id;
        if (!n.empty()) {
            EXPECT_EQ(AAttri::name2int(n), id) << n;
            ++named;
        }
    }
    // Ids 0 to 47 less three gaps give 45, and 100 to 113 less one gives 13.
    EXPECT_EQ(named, 45 + 13);
    struct Case {
        const char* name;
        int id;
    };
    // Lookup is exact: capitals, a trailing space and an empty name all give -1, and so does wd,
    // which has a constant but no name.
    for (const Case& c : {Case{"hp", 0}, Case{"arrow_cf", 17}, Case{"lifec", 29}, Case{"hpmax", 41},
                          Case{"hp_e", 46}, Case{"buff", 100}, Case{"dct", 113}, Case{"wd", -1},
                          Case{"ATK", -1}, Case{"", -1}, Case{"atk ", -1}}) {
        EXPECT_EQ(AAttri::name2int(c.name), c.id) << "'" << c.name << "'";
    }
}

TEST(AttriBlock, IdsOutsideTheSlotsAreRefusedNotWritten) {
    ErrorLog log;
    AAttri a;
    a.setv(AAttri::buff, 5.f);
    a.setv(-1, 5.f);
    a.addv(AAttri::num, 1.f);
    // Reading an id outside the slots gives 0 and logs nothing, so the four lines counted below
    // come from the three writes and add_ml.
    EXPECT_EQ(a.getv(AAttri::buff), 0.f);
    EXPECT_FALSE(a.add_ml(AAttri::dct, [](float) {}));
    EXPECT_EQ(log.lines.size(), 4u);
}

TEST(AttriListeners, RunInOrderWithThePreviousNumberEveryTime) {
    AAttri a;
    std::vector<std::string> calls;
    a.add_ml(AAttri::crit, [&](float old) { calls.push_back("a" + std::to_string(int(old))); });
    a.add_ml(AAttri::crit, [&](float old) {
        calls.push_back("b" + std::to_string(int(old)) + "/" +
                        std::to_string(int(a.getv(AAttri::crit))));
    });
    // The argument is the number before the write and getv inside the listener gives the one
    // after, so this first set yields a0 and b0/3.
    a.setv(AAttri::crit, 3.f);
    a.setv(AAttri::crit, 3.f);  // same number: notifies again
    a.addv(AAttri::crit, 2.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "b0/3", "a3", "b3/3", "a3", "b3/5"}));
}

TEST(AttriListeners, AddedDuringNotificationIsCalledInThatNotification) {
    AAttri a;
    int late = 0;
    int adds = 0;
    a.add_ml(AAttri::mspeed, [&](float) {
        // Register a second listener the first time only; it must still run now.
        if (adds++ == 0) a.add_ml(AAttri::mspeed, [&](float) { ++late; });
    });
    // The second listener joins while this call is running the list, so the list must be read as
    // it grows, not from a copy or a length taken at the start.
    a.setv(AAttri::mspeed, 1.f);
    EXPECT_EQ(late, 1);
    a.setv(AAttri::mspeed, 2.f);
    EXPECT_EQ(late, 2);
    EXPECT_EQ(a.ml_count(AAttri::mspeed), 2u);
}

TEST(AttriListeners, RemovalDuringNotificationIsSafe) {
    AAttri a;
    std::vector<int> calls;
    AAttri::MlToken self, later;
    // Removes itself (its own captures must survive the call) and a later one.
    self = a.add_ml(AAttri::atk_d, [&, tag = std::string(64, 'x')](float) {
        calls.push_back(1);
        a.rmv_ml(AAttri::atk_d, self);
        a.rmv_ml(AAttri::atk_d, later);
        calls.push_back(int(tag.size()));
    });
    a.add_ml(AAttri::atk_d, [&](float) { calls.push_back(2); });
    later = a.add_ml(AAttri::atk_d, [&](float) { calls.push_back(3); });
    a.setv(AAttri::atk_d, 1.f);
    a.setv(AAttri::atk_d, 2.f);
    // The first set gives 1, 64 and 2, with the third listener removed before its turn; the second
    // set gives only 2.
    EXPECT_EQ(calls, (std::vector<int>{1, 64, 2, 2}));
    EXPECT_EQ(a.ml_count(AAttri::atk_d), 1u);
    a.rmv_ml(AAttri::atk_d, later);  // already gone: no effect
    a.rmv_ml(AAttri::ra_d, later);   // no list on that slot: no effect
    EXPECT_EQ(a.ml_count(AAttri::atk_d), 1u);
}

TEST(AttriListeners, NestedSetsOfTheSameSlotSettle) {
    AAttri a;
    std::vector<float> seen;
    a.add_ml(AAttri::crit, [&](float) {
        seen.push_back(a.getv(AAttri::crit));
        // The inner set notifies again before the outer call returns; that run sees 1 and sets
        // nothing, which ends the recursion.
        if (a.getv(AAttri::crit) > 1.f) a.setv(AAttri::crit, 1.f);  // clamps its own slot
    });
    a.setv(AAttri::crit, 4.f);
    EXPECT_EQ(a.getv(AAttri::crit), 1.f);
    EXPECT_EQ(seen, (std::vector<float>{4.f, 1.f}));
}

TEST(AttriListeners, AThrowingListenerStopsOnlyThatNotification) {
    ErrorLog log;
    AAttri a;
    int after = 0;
    bool fail = true;
    a.add_ml(AAttri::miss, [&](float) {
        if (fail) throw std::runtime_error("boom");
    });
    a.add_ml(AAttri::miss, [&](float) { ++after; });
    // The exception stays inside setv: the number is already stored, the listener after the
    // throwing one is skipped, and one line is logged.
    a.setv(AAttri::miss, 0.5f);
    EXPECT_EQ(a.getv(AAttri::miss), 0.5f);
    EXPECT_EQ(after, 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("boom"), std::string::npos);
    fail = false;
    a.setv(AAttri::miss, 0.25f);
    EXPECT_EQ(after, 1);
}

TEST(AttriExact, DeltasCancelInAnyOrder) {
    // The sizes are far apart: next to 1e6, 1e-7 is lost in float addition, so plain sums could
    // not be relied on to return to start.
    const float deltas[] = {0.1f, 0.05f, 0.3f, -0.7f, 123.456f, 1e-7f};
    const float starts[] = {0.f, 0.1f, 4.f, 100.f, -2.5f, 1e6f};
    for (float start : starts) {
        AAttri a;
        a.setv(AAttri::atkf2, start);
        // The second argument of shiftv is added and the optional third is taken away.
        for (float d : deltas) a.shiftv(AAttri::atkf2, d);
        // Take them back in a different order than they came.
        for (int i : {3, 0, 5, 2, 4, 1}) a.shiftv(AAttri::atkf2, 0.f, deltas[i]);
        EXPECT_EQ(a.getv(AAttri::atkf2), start) << "start " << start;
    }
}

TEST(AttriExact, SumIsRoundedOnceNotPerStep) {
    // A quarter step below the float spacing at 1: float arithmetic would stay
    // at 1 forever; three of them round to the next float up.
    const float q = std::ldexp(1.f, -25);
    AAttri a;
    a.setv(AAttri::crit, 1.f);
    a.shiftv(AAttri::crit, q);
    EXPECT_EQ(a.getv(AAttri::crit), 1.f);
    EXPECT_EQ(a.shiftedv(AAttri::crit, q, 0.f), 1.f);  // 1 + half a step: ties to even
    a.shiftv(AAttri::crit, q);
    a.shiftv(AAttri::crit, q);
    EXPECT_EQ(a.getv(AAttri::crit), std::nextafter(1.f, 2.f));
    // Plain floats would be stuck the other way now, as a quarter step off the next float rounds
    // back up to it.
    for (int i = 0; i < 3; ++i) a.shiftv(AAttri::crit, 0.f, q);
    EXPECT_EQ(a.getv(AAttri::crit), 1.f);
}

TEST(AttriExact, ASetReanchorsAndHugeNumbersStillAdd) {
    AAttri a;
    a.shiftv(AAttri::def, 0.1f);
    a.setv(AAttri::def, 2.f);  // a plain write replaces any pending exact sum
    // Gives 2 + 0.5; the 0.1 from before the set no longer counts.
    a.shiftv(AAttri::def, 0.5f);
    EXPECT_EQ(a.getv(AAttri::def), 2.5f);
    a.setv(AAttri::def, 1e30f);  // beyond the exact range: plain float addition
    a.shiftv(AAttri::def, 1e30f);
    EXPECT_EQ(a.getv(AAttri::def), 2e30f);
    a.shiftv(AAttri::def, 0.f, 2e30f);
    EXPECT_EQ(a.getv(AAttri::def), 0.f);
}

// Derived attributes over a unit's two blocks.
struct DerivedCase {
    const char* what;
    std::vector<std::pair<int, float>> base;   // both blocks
    std::vector<std::pair<int, float>> later;  // current block, after Init
    int slot;
    // The numbers fit (base + f1 + equipment * (1 + tfjz)) * (1 + f2): hpmax is (100 + 20 * 2) *
    // 1.5 = 210 and atk is (50 + 10 * 1.5) * 2 = 130. For atksd each bonus multiplies in turn, 2 *
    // 1.5 * 2 = 6.
    float want;
};

// GoogleTest finds this by name and prints the case text for a parameter instead of its bytes.
void PrintTo(const DerivedCase& c, std::ostream* os) {
    *os << c.what;
}

class AttriDerived : public ::testing::TestWithParam<DerivedCase> {};

TEST_P(AttriDerived, FollowsItsInputs) {
    const DerivedCase& c = GetParam();
    TestUnit u;
    for (auto [id, v] : c.base) u.Base(id, v);
    AAttri::Init(u);
    // Written in the order listed, and a write to an input recomputes the slot: atk set to 999 and
    // then atkf1 to 1 leaves 50 + 1 = 51.
    for (auto [id, v] : c.later) u.mCurAttri.setv(id, v);
    EXPECT_FLOAT_EQ(u.mCurAttri.getv(c.slot), c.want) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttriDerived,
    ::testing::Values(
        DerivedCase{
            "hpmax from the base hp and equipment",
            {{AAttri::hp, 100}, {AAttri::hpf2, 0.5f}, {AAttri::hp_e, 20}, {AAttri::tfjz, 1}},
            {},
            AAttri::hpmax,
            210},
        DerivedCase{"hpmax follows a later hpf1",
                    {{AAttri::hp, 100}},
                    {{AAttri::hpf1, 25}},
                    AAttri::hpmax,
                    125},
        DerivedCase{"hpmax ignores the current hp",
                    {{AAttri::hp, 100}},
                    {{AAttri::hp, 40}, {AAttri::hpf2, 1}},
                    AAttri::hpmax,
                    200},
        DerivedCase{"atk at Init",
                    {{AAttri::atk, 50}, {AAttri::atkf1, 10}, {AAttri::atkf2, 0.5f}},
                    {},
                    AAttri::atk,
                    90},
        DerivedCase{"atk after equipment and tfjz",
                    {{AAttri::atk, 50}},
                    {{AAttri::atk_e, 10}, {AAttri::tfjz, 0.5f}, {AAttri::atkf2, 1}},
                    AAttri::atk,
                    130},
        DerivedCase{"a direct atk lasts only until an input changes",
                    {{AAttri::atk, 50}},
                    {{AAttri::atk, 999}, {AAttri::atkf1, 1}},
                    AAttri::atk,
                    51},
        DerivedCase{"atksd compounds its two bonuses",
                    {{AAttri::atksd, 2}},
                    {{AAttri::atksdf1, 0.5f}, {AAttri::atksdf2, 1}},
                    AAttri::atksd,
                    6},
        DerivedCase{"atksd at Init",
                    {{AAttri::atksd, 2}, {AAttri::atksdf1, 0.25f}},
                    {},
                    AAttri::atksd,
                    2.5f}));

TEST(AttriHpCeiling, AppliesWhenHpChanges) {
    TestUnit u;
    u.Base(AAttri::hp, 100);
    AAttri::Init(u);
    AAttri& c = u.mCurAttri;
    c.addv(AAttri::hp, 50);
    EXPECT_EQ(c.getv(AAttri::hp), 100);
    c.setv(AAttri::hp, 60);
    EXPECT_EQ(c.getv(AAttri::hp), 60);
    c.setv(AAttri::hpf1, -50);  // hpmax 50: a lower ceiling alone leaves hp
    EXPECT_EQ(c.getv(AAttri::hpmax), 50);
    EXPECT_EQ(c.getv(AAttri::hp), 60);
    // Adding 0 still notifies, and that is enough to cut 60 down to 50.
    c.addv(AAttri::hp, 0);  // the next change of hp applies it
    EXPECT_EQ(c.getv(AAttri::hp), 50);
}

TEST(AttriInit, TwiceRegistersOnce) {
    ErrorLog log;
    TestUnit u;
    AAttri::Init(u);
    const std::size_t n = u.mCurAttri.ml_count(AAttri::tfjz);
    AAttri::Init(u);
    // The second Init adds no listeners and leaves one log line, so derived values are not worked
    // out twice per change.
    EXPECT_EQ(u.mCurAttri.ml_count(AAttri::tfjz), n);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace qv
