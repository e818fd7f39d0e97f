// Save files written by an earlier build, kept in tests/persist/fixtures/:
// the game must read them back field for field, and write the same bytes
// again, so a change to how records are laid out can never lose a player's
// progress. The fixtures come from the DISABLED_ writer below, run once with
// the code of that time:
//   QV_FIXTURE_OUT=DIR qv_tests_persist --gtest_also_run_disabled_tests
//       --gtest_filter='SaveFixtures.DISABLED_WriteFixtures'
#include <gtest/gtest.h>

#include <cstdlib>

#include "persist/storage/local_save.h"
#include "persist/storage/save_inspector.h"
#include "profile_fixture.h"

namespace qv::testing {
namespace {

// The writer copies these files out of its save folder and SaveFixturesRead copies them in, so a
// name added here needs a fixture file before the read tests can pass.
const char* const kFixtureFiles[] = {"quivralocals2.bin", "quivra_ssd.bin", "quivra_bg.bin",
                                     "quivra_lprg.bin"};

std::string FixtureDir() {
    return std::string(QV_SOURCE_DIR) + "/tests/persist/fixtures/";
}

// Bag places that hold a piece: 0..159 except four holes, and the last one.
bool PlaceHolds(int i) {
    // Place 599 lies far behind the rest, so a piece has to keep its place number across a long
    // run of empty places. With it the bag holds 160 - 4 + 1 = 157 pieces, the count the dump test
    // expects.
    if (i == 599) return true;
    return i < 160 && i != 3 && i != 50 && i != 51 && i != 100;
}
// Place i gets id kBagIds[i % 5] and level i % 11. The pair repeats only every 55 places, so a
// piece read back into a neighbouring place shows a wrong id or level.
const int32_t kBagIds[] = {1011, 2011, 3011, 3012, 4011};

// Kept apart from SaveFixturesRead because the writer must run where no fixtures exist yet, while
// that class fails in SetUp without them.
class SaveFixtures : public ProfileTest {};

// Fills every saved field with a value of its own and saves all four files.
TEST_F(SaveFixtures, DISABLED_WriteFixtures) {
    const char* out = std::getenv("QV_FIXTURE_OUT");
    ASSERT_NE(out, nullptr) << "set QV_FIXTURE_OUT to the folder to write into";
    ASSERT_EQ(Load(), 0);
    for (int c : {1, 2, 3}) Role::localSave->OnEnterChapter(c);

    auto& s = *Role::ssd;
    s.SetCurHeroId(10001);
    s.SetCurCoin(123456);
    s.SetDiamond(789);
    s.SetTiliNoUpLimit(17);
    s.SetOfflRewardTime(200000001u);
    s.SetTiliGetPreTime(200000123u);
    s.SetAccountExp(4321);
    s.SetInbornRollCount(6);
    for (int i = 0; i < 9; ++i) s.mInbornLvls[i] = uint32_t(i + 1);
    // The times count up from 1001 through these records and the roll and charge counts from 2, so
    // two fields swapped in the layout read back as the wrong number.
    s.mTBoxRoll1.PreRollTime = 1001;
    s.mTBoxRoll1.RollTimes = 2;
    s.mBoxBJ2.PreRollTime = 1002;
    s.mBoxBJ2.RollTimes = 3;
    s.mBoxBJ2.FreeRollTime = 1003;
    s.mBoxBJ3.PreRollTime = 1004;
    s.mBoxBJ3.RollTimes = 4;
    s.mBoxBJ3.FreeRollTime = 1005;
    s.mYueKa.RecvDiamondTime = 1006;
    s.mYueKa.BuyYueKaTime = 1007;
    s.mLiBaoBS.ChargeTimes = 5;
    s.mLiBaoEquip.ChargeTimes = 6;
    s.mLiBaoMat.PreChargeTime = 1008;
    s.mDaySign.SetRecvPos(3);
    s.mDaySign.SetRecvDay(1009);
    s.mDaySign.SetSignTotal(12);
    s.mChargeDiamond.PreChargeTime = 1010;
    s.mChargeDiamond.TimesCharged = 7;
    s.SetFirstPayed(1);

    auto& b = *Role::bag;
    // Holes are set to nullptr outright, so every place has a known state whatever the loaded
    // profile put there.
    for (int i = 0; i < Role::BagEquipSlotNum; ++i)
        b.bagEquipSlots[i] =
            PlaceHolds(i) ? std::make_shared<dbEquip>(kBagIds[i % 5], i % 11) : nullptr;
    b.equipSlots[Role::stype_gun] = std::make_shared<dbEquip>(1011, 9);
    b.equipSlots[Role::stype_cloth] = std::make_shared<dbEquip>(2011, 4);
    b.equipSlots[Role::stype_ring1] = std::make_shared<dbEquip>(3012, 2);
    // The gap before stype_pet2 checks that a piece keeps its slot number: the dump must list that
    // piece fourth, yet with place 5.
    b.equipSlots[Role::stype_ring2] = nullptr;
    b.equipSlots[Role::stype_pet1] = nullptr;
    b.equipSlots[Role::stype_pet2] = std::make_shared<dbEquip>(4011, 1);
    b.chaiLiao[0] = std::make_shared<Item>(&b, 901, 250);
    b.chaiLiao[1] = nullptr;
    b.chaiLiao[3] = std::make_shared<Item>(&b, 903, 7);

    auto& p = *Role::LvlProgress;
    // The first argument picks the array, 0 for e and 1 for h, the second is the index and the
    // third the level reached. These calls leave e[1] and e[2] at 10 and e[3] at 4; further down
    // h[1] goes from 1 to 3.
    p.OnLevelReached(0, 1, 10);
    p.OnChapterCleared(0, 1, false);
    p.OnLevelReached(0, 2, 10);
    p.OnChapterCleared(0, 2, false);
    p.OnLevelReached(0, 3, 4);
    p.h[1] = 1;
    p.OnLevelReached(1, 1, 3);
    // Each call adds one, so the loop bounds are the values to read back. Index 2 of failtimes
    // gets no call and must come back as 0 between its neighbours.
    for (int i = 0; i < 7; ++i) p.AddFireTimes(1);
    for (int i = 0; i < 3; ++i) p.AddFireTimes(2);
    for (int i = 0; i < 9; ++i) p.AddFireTimes(3);
    for (int i = 0; i < 2; ++i) p.AddFailTimes(1);
    for (int i = 0; i < 5; ++i) p.AddFailTimes(3);
    p.wanted.SetRecved(101);
    p.wanted.SetRecved(102);
    p.wanted.SetAtkHelpBossId(102);
    p.mGuidePrg.SetProgress(0, 3);
    p.mGuidePrg.SetProgress(1, 2);
    p.mGuidePrg.SetProgress(2, 5);
    p.mActivePay.SetRegTime(1011);
    // Paying for 7 twice raises its count to 2 and adds no second entry, so acts ends up with two
    // entries: 7 with 2 and 9 with 1.
    p.mActivePay.onPayOne(7);
    p.mActivePay.onPayOne(7);
    p.mActivePay.onPayOne(9);
    p.SetAbTestVer("v3");
    p.SetAbTestName("groupB");

    // The records must be on disk before the copy, which takes the files whole, so that reading
    // them later goes through the full file format and its digest check.
    SaveAll();
    io::MakeFolders(out);
    for (const char* name : kFixtureFiles)
        io::WriteFileDurable(std::string(out) + "/" + name, FileBytes(Path(name)));
}

class SaveFixturesRead : public ProfileTest {
  protected:
    // Puts the fixtures in place before the test body calls Load, so start-up meets them as a
    // player's own profile. A fatal failure in SetUp keeps gtest from running the body, so a
    // missing fixture cannot pass for a new profile.
    void SetUp() override {
        ProfileTest::SetUp();
        for (const char* name : kFixtureFiles) {
            auto bytes = io::ReadWholeFile(FixtureDir() + name);
            ASSERT_TRUE(bytes) << "missing fixture " << name;
            fixtures_[name] = *bytes;
            io::WriteFileDurable(Path(name), *bytes);
        }
    }
    // The bytes by file name, as they were before saving overwrites the copies on disk; the resave
    // test compares against them.
    std::map<std::string, std::vector<uint8_t>> fixtures_;
};

TEST_F(SaveFixturesRead, StartUpReadsEveryFieldBack) {
    ASSERT_EQ(Load(), 0) << ::testing::PrintToString(tips);
    EXPECT_EQ(Role::localSave->IfFirstEnterChapter, (std::vector<int32_t>{1, 2, 3}));

    const auto& s = *Role::ssd;
    EXPECT_EQ(s.mCurHeroId, 10001);
    EXPECT_EQ(s.mCurCoin, 123456);
    EXPECT_EQ(s.mDiamond, 789);
    EXPECT_EQ(s.mTili, 17);
    EXPECT_EQ(s.mOfflRewardTime, 200000001u);
    EXPECT_EQ(s.mTiliGetPreTime, 200000123u);
    EXPECT_EQ(s.mAccountExp, 4321);
    EXPECT_EQ(s.mInbornRollCount, 6);
    EXPECT_EQ(s.mInbornLvls.native(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(s.mTBoxRoll1.PreRollTime, 1001u);
    EXPECT_EQ(s.mTBoxRoll1.RollTimes, 2u);
    EXPECT_EQ(s.mBoxBJ2.PreRollTime, 1002u);
    EXPECT_EQ(s.mBoxBJ2.RollTimes, 3u);
    EXPECT_EQ(s.mBoxBJ2.FreeRollTime, 1003u);
    EXPECT_EQ(s.mBoxBJ3.PreRollTime, 1004u);
    EXPECT_EQ(s.mBoxBJ3.RollTimes, 4u);
    EXPECT_EQ(s.mBoxBJ3.FreeRollTime, 1005u);
    EXPECT_EQ(s.mYueKa.RecvDiamondTime, 1006u);
    EXPECT_EQ(s.mYueKa.BuyYueKaTime, 1007u);
    EXPECT_EQ(s.mLiBaoBS.ChargeTimes, 5u);
    EXPECT_EQ(s.mLiBaoEquip.ChargeTimes, 6u);
    EXPECT_EQ(s.mLiBaoMat.PreChargeTime, 1008u);
    EXPECT_EQ(s.mDaySign.RecvPos, 3);
    EXPECT_EQ(s.mDaySign.RecvDay, 1009u);
    EXPECT_EQ(s.mDaySign.SignTotal, 12);
    EXPECT_EQ(s.mChargeDiamond.PreChargeTime, 1010u);
    EXPECT_EQ(s.mChargeDiamond.TimesCharged, 7u);
    EXPECT_EQ(s.mFirstPayed, 1u);

    const auto& b = *Role::bag;
    // Walks every place, holes included, so a piece that slid into an empty place fails as surely
    // as a missing one. The ASSERT stops at the first wrong place instead of reporting every place
    // behind it.
    for (int i = 0; i < Role::BagEquipSlotNum; ++i) {
        SCOPED_TRACE(i);
        auto piece = b.bagEquipSlots.get(i);
        ASSERT_EQ(bool(piece), PlaceHolds(i));
        if (!piece) continue;
        EXPECT_EQ(piece->sdId, kBagIds[i % 5]);
        EXPECT_EQ(piece->level, i % 11);
    }
    // Rows are id and level by slot number, with id 0 for an empty slot. The loop indexes this
    // table up to Role::EquipSlotNum, so a new slot needs a row.
    const std::pair<int32_t, int32_t> worn[] = {{1011, 9}, {2011, 4}, {3012, 2},
                                                {0, 0},    {0, 0},    {4011, 1}};
    for (int slot = 0; slot < Role::EquipSlotNum; ++slot) {
        SCOPED_TRACE(slot);
        auto piece = b.equipSlots.get(slot);
        ASSERT_EQ(bool(piece), worn[slot].first != 0);
        if (!piece) continue;
        EXPECT_EQ(piece->sdId, worn[slot].first);
        EXPECT_EQ(piece->level, worn[slot].second);
    }
    ASSERT_TRUE(b.chaiLiao.get(0) && b.chaiLiao.get(3));
    EXPECT_FALSE(b.chaiLiao.get(1) || b.chaiLiao.get(2) || b.chaiLiao.get(4));
    EXPECT_EQ(b.chaiLiao.get(0)->sid(), 901);
    EXPECT_EQ(b.chaiLiao.get(0)->count(), 250);
    EXPECT_EQ(b.chaiLiao.get(3)->sid(), 903);
    EXPECT_EQ(b.chaiLiao.get(3)->count(), 7);

    const auto& p = *Role::LvlProgress;
    using B = std::vector<uint8_t>;
    EXPECT_EQ(p.e.native(), (B{0, 10, 10, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.h.native(), (B{0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.firetimes.native(), (B{0, 7, 3, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.failtimes.native(), (B{0, 2, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.wanted.mStats, (std::vector<uint32_t>{101, 102}));
    EXPECT_EQ(p.wanted.AtkHelpBossId, 102u);
    EXPECT_EQ(std::vector<uint32_t>(std::begin(p.mGuidePrg.data), std::end(p.mGuidePrg.data)),
              (std::vector<uint32_t>{3, 2, 5, 0, 0, 0}));
    EXPECT_EQ(p.mActivePay.regtime, 1011u);
    ASSERT_EQ(p.mActivePay.acts.size(), 2u);
    EXPECT_EQ(p.mActivePay.acts[0].id, 7u);
    EXPECT_EQ(p.mActivePay.acts[0].paytimes, 2u);
    EXPECT_EQ(p.mActivePay.acts[1].id, 9u);
    EXPECT_EQ(p.mActivePay.acts[1].paytimes, 1u);
    EXPECT_EQ(p.mABTestVersion, "v3");
    EXPECT_EQ(p.mABTestName, "groupB");
}

// Read back and saved again, every file comes out byte for byte as it was;
// the progress file differs only where its layout grew on purpose (the guide
// now stores all six steps), and holds the same values.
TEST_F(SaveFixturesRead, SavedAgainTheFilesAreUnchanged) {
    ASSERT_EQ(Load(), 0) << ::testing::PrintToString(tips);
    // A record that was only loaded is not dirty and would not be saved. The copies would then
    // match the fixtures without having been written, so every record is marked first.
    for (Storage::fobj* r : Storage::objs()) r->ondirty();
    SaveAll();
    for (const char* name : {"quivralocals2.bin", "quivra_bg.bin"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FileBytes(Path(name)), fixtures_[name]);
    }
    // The profile record comes back in the current version: the same values
    // and the idle-reward carry the fixture's version did not have.
    Json ssd = DescribeSaveFile(Path("quivra_ssd.bin"))["record"]["fields"];
    Json ssdBefore = DescribeSaveFile(FixtureDir() + "quivra_ssd.bin")["record"]["fields"];
    ssdBefore["version"] = SsdFields::kVersion;
    // A field added in a later version needs a line like this one, with the value that reading an
    // old record gives it.
    ssdBefore["mOfflPieceCarry"] = 0;
    EXPECT_EQ(ssd, ssdBefore);
    Json now = DescribeSaveFile(Path("quivra_lprg.bin"))["record"]["fields"];
    Json before = DescribeSaveFile(FixtureDir() + "quivra_lprg.bin")["record"]["fields"];
    EXPECT_EQ(now, before);
    // Equality alone would also hold if both sides lost the same steps, so the six values are
    // pinned as well.
    EXPECT_EQ(now["mGuidePrg"]["data"], Json::array({3, 2, 5, 0, 0, 0}));
}

// The inspector reads the same files by the same field lists.
TEST_F(SaveFixturesRead, DumpNamesTheSavedValues) {
    // The checks come with every read, so a dump with a bad digest or a decode error cannot pass
    // on its fields alone. They use EXPECT because ASSERT returns without a value, which a lambda
    // returning Json cannot do.
    auto fields = [](const char* name) {
        Json d = DescribeSaveFile(FixtureDir() + name);
        EXPECT_TRUE(d["digest_ok"].get<bool>()) << d.dump();
        EXPECT_FALSE(d["record"].contains("decode_error")) << d.dump();
        return d["record"]["fields"];
    };
    Json ssd = fields("quivra_ssd.bin");
    EXPECT_EQ(ssd["version"], 2);
    EXPECT_EQ(ssd["mCurCoin"], 123456);
    EXPECT_EQ(ssd["mDaySign"]["SignTotal"], 12);
    EXPECT_EQ(ssd["mChargeDiamond"]["TimesCharged"], 7);
    EXPECT_EQ(ssd["mFirstPayed"], 1);
    EXPECT_FALSE(ssd.contains("trailing_bytes"));

    Json bag = fields("quivra_bg.bin");
    EXPECT_EQ(bag["bagEquipSlots"].size(), 157u);
    // Place 599 gives id kBagIds[599 % 5] = kBagIds[4] = 4011 and level 599 % 11 = 5.
    EXPECT_EQ(bag["bagEquipSlots"].back(), Json::parse(R"({"place":599,"sdId":4011,"level":5})"));
    EXPECT_EQ(bag["equipSlots"][3], Json::parse(R"({"place":5,"sdId":4011,"level":1})"));
    // Only filled places are listed, so index 1 is the second item, which lies at place 3.
    EXPECT_EQ(bag["chaiLiao"][1], Json::parse(R"({"place":3,"m_sid":903,"m_count":7})"));

    Json prg = fields("quivra_lprg.bin");
    EXPECT_EQ(prg["e"][3], 4);
    EXPECT_EQ(prg["mActivePay"]["acts"][0], Json::parse(R"({"id":7,"paytimes":2})"));
    EXPECT_EQ(prg["mABTestName"], "groupB");

    EXPECT_EQ(fields("quivralocals2.bin")["IfFirstEnterChapter"], Json::array({1, 2, 3}));
}

}  // namespace
}  // namespace qv::testing
