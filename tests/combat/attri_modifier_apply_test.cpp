// Applying and reversing modifiers: arithmetic, exact reversal, pets, the
// target registry, rage and whole rows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "attri_test_util.h"
#include "combat/attri/amodifier.h"
#include "combat/attri/modifier_targets.h"

namespace qv {
namespace {

using attri_test::ErrorLog;
using attri_test::TestUnit;

// The check on the parser's result is non-fatal, so a misspelt cell fails the test with the cell
// in the message, and the run goes on with a default-built modifier.
amodifier Mod(const char* cell) {
    amodifier m;
    EXPECT_EQ(amodifier::parser(cell, m), 0) << cell;
    return m;
}

// The two results are held to different standards: applied is compared with float tolerance,
// reversed bit for bit, so reversed must be exactly the value the slot ends on.
struct ApplyCase {
    int slot;
    float start;  // base and current
    const char* cell;
    int times;
    float applied;   // after applying `times` times
    float reversed;  // after reversing as many times
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ApplyCase.
void PrintTo(const ApplyCase& c, std::ostream* os) {
    *os << c.cell << " x" << c.times;
}

class ModifierApply : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(ModifierApply, AppliesAndReverses) {
    const ApplyCase& c = GetParam();
    TestUnit u;
    u.Base(c.slot, c.start);
    const amodifier m = Mod(c.cell);
    // The same const modifier is applied and then reversed the same number of times. Reversal is
    // checked with EXPECT_EQ because adding 0.05 three times to 0.1 and subtracting it again in
    // plain floats need not land on 0.1.
    for (int i = 0; i < c.times; ++i) m.affect(u, false);
    EXPECT_FLOAT_EQ(u.mCurAttri.getv(c.slot), c.applied) << c.cell;
    for (int i = 0; i < c.times; ++i) m.affect(u, true);
    EXPECT_EQ(u.mCurAttri.getv(c.slot), c.reversed) << c.cell;
    EXPECT_EQ(u.mBaseAttri.getv(c.slot), c.start) << "the base block never changes";
}

// A product takes its share from the base value: mspeed*0.5 on 4 adds 2 each time, so two give 8,
// where compounding would give 9. Likewise crit*0.1 on 0.2 adds 0.02 three times and ends at 0.26.
INSTANTIATE_TEST_SUITE_P(
    Ops, ModifierApply,
    ::testing::Values(ApplyCase{AAttri::atk_d, 3, "atk_d+2", 1, 5, 3},
                      ApplyCase{AAttri::atk_d, 3, "atk_d-2", 1, 1, 3},
                      ApplyCase{AAttri::mspeed, 4, "mspeed*0.5", 2, 8, 4},  // adds, no compounding
                      ApplyCase{AAttri::hurt_dec, 0.1f, "hurt_dec+0.05", 3, 0.25f, 0.1f},
                      ApplyCase{AAttri::crit, 0.2f, "crit*0.1", 3, 0.26f, 0.2f},
                      ApplyCase{AAttri::crit, 0.7f, "crit=0.3", 1, 0.3f, 0},  // reversal writes 0
                      ApplyCase{AAttri::crit, 0.f, "crit=0.3", 1, 0.3f, 0},
                      ApplyCase{AAttri::arrow_cf, 0, "arrow_cf+1", 2, 2, 0},
                      ApplyCase{AAttri::lifec, 1, "lifec-1", 1, 0, 1}));

TEST(ModifierReverse, AnyOrderGivesBackTheStartExactly) {
    TestUnit u;
    u.Base(AAttri::hp, 100);
    u.Base(AAttri::atk, 30);
    u.Base(AAttri::mspeed, 4);
    // The test never writes hpmax itself. After Init it follows hp and the hp modifiers below,
    // which is why Init comes once the base values are in place.
    AAttri::Init(u);
    const std::vector<amodifier> mods{Mod("mspeed+0.3"),  Mod("mspeed*0.15"), Mod("mspeed-0.7"),
                                      Mod("mspeed*0.05"), Mod("hpf2+0.1"),    Mod("hpf2+0.05"),
                                      Mod("hp_e+13.3"),   Mod("tfjz+0.15"),   Mod("atkf2+0.1"),
                                      Mod("atkf2+0.05"),  Mod("atkf1+2.2"),   Mod("atk_e*0.3")};
    for (const amodifier& m : mods) m.affect(u, false);
    const AAttri& c = u.mCurAttri;
    // The two mspeed products take 0.15 and 0.05 of the base 4, together 0.8, whatever has been
    // added in between.
    EXPECT_FLOAT_EQ(c.getv(AAttri::mspeed), 4 + 0.3f + 0.8f - 0.7f);
    // tfjz scales the extra hp first: 13.3 x 1.15 = 15.295. That joins the base 100, and the
    // summed hpf2 of 0.15 raises the total to about 132.59.
    EXPECT_FLOAT_EQ(c.getv(AAttri::hpmax), 1.15f * (100 + 13.3f * 1.15f));
    // atkf1 is added before atkf2 multiplies: 32.2 x 1.15 = 37.03. atk_e*0.3 contributes nothing,
    // since its base value is 0.
    EXPECT_FLOAT_EQ(c.getv(AAttri::atk), 1.15f * (30 + 2.2f));
    // Reverse from the middle outwards, nothing like the order of application.
    for (int i : {5, 0, 9, 2, 11, 7, 1, 4, 10, 3, 8, 6}) mods[std::size_t(i)].affect(u, true);
    // The reversal order names each index from 0 to 11 once, so nothing stays applied. From here
    // on the comparisons are exact: a rounding residue left in a slot or in the derived hpmax and
    // atk fails the test.
    EXPECT_EQ(c.getv(AAttri::mspeed), 4);
    EXPECT_EQ(c.getv(AAttri::hpf2), 0);
    EXPECT_EQ(c.getv(AAttri::atkf2), 0);
    EXPECT_EQ(c.getv(AAttri::tfjz), 0);
    EXPECT_EQ(c.getv(AAttri::hpmax), 100);
    EXPECT_EQ(c.getv(AAttri::atk), 30);
}

// Crit goes 0, 0.3, 0.4; reversing the set writes 0 although the add is still active, and
// reversing the add then leaves -0.1. In the second half the set overwrites that remainder, and
// undoing in last-in, first-out order ends on 0.
TEST(ModifierReverse, EqualIsTheOneWhoseOrderMatters) {
    TestUnit u;
    const amodifier set = Mod("crit=0.3"), add = Mod("crit+0.1");
    set.affect(u, false);
    add.affect(u, false);
    set.affect(u, true);  // writes 0 under the add
    add.affect(u, true);
    EXPECT_FLOAT_EQ(u.mCurAttri.getv(AAttri::crit), -0.1f);
    set.affect(u, false);
    add.affect(u, false);
    add.affect(u, true);
    set.affect(u, true);
    EXPECT_EQ(u.mCurAttri.getv(AAttri::crit), 0);
}

// calc has to run before affect, because it works from the unit's present values. The cells share
// one unit: the first three return mspeed to 4 when reversed, while mspeed=2 leaves 0 and
// therefore comes last.
TEST(ModifierCalc, PredictsWhatAffectStores) {
    TestUnit u;
    u.Base(AAttri::mspeed, 4);
    for (const char* cell : {"mspeed+0.1", "mspeed*0.3", "mspeed-1", "mspeed=2"}) {
        const amodifier m = Mod(cell);
        for (bool inv : {false, true}) {
            float want = -1;
            ASSERT_TRUE(m.calc(u.mCurAttri, u.mBaseAttri, want, inv));
            m.affect(u, inv);
            EXPECT_EQ(u.mCurAttri.getv(AAttri::mspeed), want) << cell << " inv " << inv;
        }
    }
    // calc reports false and leaves the output alone both for spds, whose effect belongs to a
    // connected handler, and for a modifier without a method.
    float untouched = 5;
    EXPECT_FALSE(Mod("spds*0.5").calc(u.mCurAttri, u.mBaseAttri, untouched, false));
    EXPECT_FALSE(amodifier(AAttri::crit).calc(u.mCurAttri, u.mBaseAttri, untouched, false));
    EXPECT_EQ(untouched, 5);
}

TEST(ModifierHandBuilt, WithoutMethodOrTargetChangesNothing) {
    ErrorLog log;
    TestUnit u;
    u.Base(AAttri::crit, 0.5f);
    // Each of the three calls lacks something different: a valid id without a method, an invalid
    // id without a method, and an id with no target but a proper method. Each logs one line and
    // leaves the unit as it was.
    amodifier(AAttri::crit).affect(u, false);  // unknow
    amodifier(-1).affect(u, false);
    amodifier none(200);
    none.t = amodifier::etype::add;
    none.affect(u, true);
    EXPECT_EQ(u.mCurAttri.getv(AAttri::crit), 0.5f);
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST(ModifierPets, PetPrefixActsOnThePetsOnly) {
    ErrorLog log;
    const amodifier m = Mod("p_atk+20");
    TestUnit owner, pet_a, pet_b;
    for (TestUnit* u : {&owner, &pet_a, &pet_b}) u->Base(AAttri::atk, 10);

    m.affect(owner, false);  // no pets: nothing at all
    EXPECT_EQ(owner.mCurAttri.getv(AAttri::atk), 10);

    // An empty first pet slot must not stop the second pet from being reached.
    owner.pet2 = &pet_b;  // only the second pet
    m.affect(owner, false);
    EXPECT_EQ(pet_b.mCurAttri.getv(AAttri::atk), 30);
    // Undo this before the other pet joins. Pets are looked up when affect runs, so a leftover +20
    // on pet_b would bring it to 50 at the next application.
    m.affect(owner, true);

    owner.pet1 = &pet_a;
    m.affect(owner, false);
    EXPECT_EQ(owner.mCurAttri.getv(AAttri::atk), 10);
    EXPECT_EQ(pet_a.mCurAttri.getv(AAttri::atk), 30);
    EXPECT_EQ(pet_b.mCurAttri.getv(AAttri::atk), 30);
    m.affect(owner, true);
    EXPECT_EQ(pet_a.mCurAttri.getv(AAttri::atk), 10);
    EXPECT_EQ(pet_b.mCurAttri.getv(AAttri::atk), 10);
    EXPECT_TRUE(log.lines.empty());
}

class ModifierTargetsTest : public ::testing::Test {
  protected:
    // The registry is a shared instance and the recorded handlers capture this fixture, so they
    // must be gone before the fixture is destroyed. Otherwise a later test could call into a dead
    // object.
    void TearDown() override { ModifierTargets::inst().Reset(); }
    struct Call {
        AttriUnit* u;
        int attri;
        float v;
        bool inv;
    };
    std::vector<Call> calls;
    // Copies the id and value out of the modifier, which may be a temporary, and keeps the unit's
    // address only to compare identity.
    ModifierTargets::Fn Record() {
        return [this](AttriUnit& u, const amodifier& m, bool inv) {
            calls.push_back({&u, m.attri, m.v.f, inv});
        };
    }
};

TEST_F(ModifierTargetsTest, OnlyTargetsCanBeConnected) {
    ModifierTargets& reg = ModifierTargets::inst();
    for (const char* name : {"buff", "hitb", "hita", "hitda", "rollos", "angry", "dmaster", "spds",
                             "expp_add", "pb", "askill", "fa", "dct", "rhp"}) {
        EXPECT_TRUE(reg.Connect(name, Record())) << name;
    }
    // A refused id must also leave no entry behind, hence the check of Connected after each failed
    // Connect.
    for (int id : {AAttri::atk, AAttri::hp, AAttri::wd, 104, 99, 114, -1}) {
        EXPECT_FALSE(reg.Connect(id, Record())) << id;
        EXPECT_FALSE(reg.Connected(id));
    }
    EXPECT_FALSE(reg.Connect("nope", Record()));
}

TEST_F(ModifierTargetsTest, DispatchReachesTheHandlerWithUnitAndDirection) {
    ErrorLog log;
    ModifierTargets::inst().Connect("spds", Record());
    TestUnit owner, pet;
    owner.pet1 = &pet;
    Mod("spds*0.5").affect(owner, false);
    // The pet prefix works for handler targets too: the handler is given the pet as its unit, and
    // the owner gets no call of its own.
    Mod("p_spds*0.25").affect(owner, true);
    EXPECT_EQ(Mod("buff+12.9").vi(), 12);  // ids are read truncated
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].u, &owner);
    EXPECT_EQ(calls[0].v, 0.5f);
    EXPECT_FALSE(calls[0].inv);
    EXPECT_EQ(calls[1].u, &pet);
    EXPECT_TRUE(calls[1].inv);

    // Disconnecting by id removes the handler that was connected by name. The next affect then
    // only logs, and comparing the whole log shows that the earlier dispatches logged nothing.
    ModifierTargets::inst().Disconnect(AAttri::spds);
    Mod("spds*0.5").affect(owner, false);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(log.lines, std::vector<std::string>{"attribute modifier target not connected:=spds"});
}

TEST_F(ModifierTargetsTest, RhpHealsOnApplyOnlyAndNeverTouchesTheSlot) {
    ModifierTargets::inst().Connect(AAttri::rhp, Record());
    TestUnit u;
    // The slot starts at 5 so that a stray write of the heal amount in either direction would
    // show.
    u.Base(AAttri::rhp, 5);
    const amodifier heal = Mod("rhp+100");
    heal.affect(u, false);
    heal.affect(u, true);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].v, 100);
    EXPECT_FALSE(calls[0].inv);
    EXPECT_EQ(u.mCurAttri.getv(AAttri::rhp), 5);
}

class ModifierRage : public ::testing::Test {
  protected:
    // Leaves hpmax at 100, atk based on 40 and atkf2 at 0.1, the level each rage test must come
    // back to.
    void SetUp() override {
        u.Base(AAttri::hp, 100);
        u.Base(AAttri::atk, 40);
        AAttri::Init(u);
        keep.affect(u, false);  // an earlier atkf2 the rage must not disturb
    }
    float atkf2() const { return u.mCurAttri.getv(AAttri::atkf2); }
    TestUnit u;
    const amodifier keep = Mod("atkf2+0.1");
    const amodifier rage = Mod("angry+1");
};

// Rage adds its value times the missing share of hp to atkf2. At 50 of 100 that is 0.5 on top of
// 0.1, at 25 it is 0.75, and at full hp nothing.
TEST_F(ModifierRage, FollowsHpAndReversesExactly) {
    u.mCurAttri.setv(AAttri::hp, 50);
    // Listeners are compared with this count, not with 0, because hp may already have some after
    // Init.
    const std::size_t listeners = u.mCurAttri.ml_count(AAttri::hp);
    for (int round = 0; round < 2; ++round) {  // a second application behaves as the first
        rage.affect(u, false);
        EXPECT_FLOAT_EQ(atkf2(), 0.6f);
        EXPECT_FLOAT_EQ(u.mCurAttri.getv(AAttri::atk), 1.6f * 40);
        u.mCurAttri.setv(AAttri::hp, 100);
        EXPECT_EQ(atkf2(), 0.1f);
        u.mCurAttri.setv(AAttri::hp, 25);
        EXPECT_FLOAT_EQ(atkf2(), 0.85f);
        // Hp has changed since the rage was applied, so reversal must take back the present share
        // of 0.75, not the 0.5 it began with.
        rage.affect(u, true);
        EXPECT_EQ(atkf2(), 0.1f);
        EXPECT_EQ(u.atkf2AngryAdd, 0);
        EXPECT_EQ(u.mCurAttri.ml_count(AAttri::hp), listeners);
        // Shows that hp changes no longer reach atkf2, and puts hp back to 50 for the next round.
        u.mCurAttri.setv(AAttri::hp, 50);
        EXPECT_EQ(atkf2(), 0.1f);
    }
    keep.affect(u, true);
    EXPECT_EQ(atkf2(), 0);
}

TEST_F(ModifierRage, ASecondRageReplacesTheFirstAndLeavesNoListener) {
    const std::size_t listeners = u.mCurAttri.ml_count(AAttri::hp);
    u.mCurAttri.setv(AAttri::hp, 50);
    rage.affect(u, false);
    Mod("angry+2").affect(u, false);
    // Only the second rage counts: 2 x 0.5 + 0.1 = 1.1, where stacking both would give 1.6.
    EXPECT_FLOAT_EQ(atkf2(), 1.1f);
    EXPECT_EQ(u.mCurAttri.ml_count(AAttri::hp), listeners + 1);
    // Reversing with the first modifier ends the rage although the second one is running; the
    // values need not match.
    rage.affect(u, true);
    EXPECT_EQ(u.mCurAttri.ml_count(AAttri::hp), listeners);
    u.mCurAttri.setv(AAttri::hp, 10);
    EXPECT_EQ(atkf2(), 0.1f);
}

TEST_F(ModifierRage, NoMaximumHpMeansNoRage) {
    // With no maximum there is no share of missing hp to compute, as it would divide by zero, so
    // atkf2 must stay at 0.1.
    u.mCurAttri.setv(AAttri::hpf1, -100);  // hpmax 0
    u.mCurAttri.setv(AAttri::hp, -5);
    rage.affect(u, false);
    EXPECT_EQ(atkf2(), 0.1f);
}

using Row = std::vector<std::pair<std::string, std::string>>;

TEST(ModifierRow, AttachAndDetachAWholeRow) {
    ErrorLog log;
    TestUnit owner, pet;
    owner.pet1 = &pet;
    owner.Base(AAttri::mspeed, 4);
    // Columns tagged am hold full modifier cells, and amx shows that the suffix need not be a
    // number. Columns named after an attribute hold a bare number that is added, sign included and
    // spaces ignored. The id column and the blank mspeed cell are skipped without a log line.
    const Row row{{"id", "7"},    {"am1", "atk_d+2"},    {"crit", " 0.25 "},    {"am2", "bad+1"},
                  {"mspeed", ""}, {"hurt_dec", "-0.15"}, {"am3", "p_miss=0.5"}, {"buff", "3"},
                  {"def", "1,5"}, {"amx", "mspeed*0.5"}};
    amodifier::attach(row, owner, false);
    const AAttri& c = owner.mCurAttri;
    EXPECT_EQ(c.getv(AAttri::atk_d), 2);
    EXPECT_EQ(c.getv(AAttri::crit), 0.25f);
    EXPECT_EQ(c.getv(AAttri::hurt_dec), -0.15f);
    EXPECT_EQ(c.getv(AAttri::mspeed), 6);
    EXPECT_EQ(c.getv(AAttri::def), 0);
    EXPECT_EQ(pet.mCurAttri.getv(AAttri::miss), 0.5f);
    EXPECT_EQ(c.getv(AAttri::miss), 0);
    // bad+1, the buff column and the comma number, each logged once per pass
    EXPECT_EQ(log.lines.size(), 3u);

    // The row is parsed again for the reversal, so the same three bad cells are logged once more,
    // which makes six lines.
    amodifier::attach(row, owner, true);
    for (int id : {AAttri::atk_d, AAttri::crit, AAttri::hurt_dec}) EXPECT_EQ(c.getv(id), 0) << id;
    EXPECT_EQ(c.getv(AAttri::mspeed), 4);
    EXPECT_EQ(pet.mCurAttri.getv(AAttri::miss), 0);
    EXPECT_EQ(log.lines.size(), 6u);
}

}  // namespace
}  // namespace qv
