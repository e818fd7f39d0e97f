// The profile load: a new profile from "borth", the save and reload of every
// record, old file versions, and the failures that stop start-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "persist/storage/local_save.h"
#include "persist/storage/save_inspector.h"
#include "profile_fixture.h"
#include "support/error_log.h"

namespace qv::testing {
namespace {

// Runs the profile load from start to finish against real files in a temporary folder. Load
// reports a status, SaveAll writes the dirty records, and ResetProfile drops the records in memory
// so that the next Load has to read the files. Old formats are tested with byte streams built by
// hand or cut short, and failures by damaging one input after a good save. Role's state is static,
// so the fixture resets it around each test.
TEST_F(ProfileTest, NewProfileComesFromBorthAndIsSaved) {
    std::vector<Role::HeroBuild> built;
    // The builder has to be in place before Load, which calls it during the load.
    BuildHeroWith([&](const Role::HeroBuild& b) {
        built.push_back(b);
        return true;
    });
    ASSERT_EQ(Load(), 0) << ::testing::PrintToString(tips);
    auto& s = *Role::ssd;
    EXPECT_EQ(s.mCurCoin, 100);
    EXPECT_EQ(s.mDiamond, 50);
    EXPECT_EQ(s.mCurHeroId, 10001);
    EXPECT_EQ(s.mTili, 30);  // full stamina

    auto& bag = *Role::bag;
    ASSERT_TRUE(bag.equipSlots.get(Role::stype_gun));
    EXPECT_EQ(bag.equipSlots.get(Role::stype_gun)->sdId, 1011);
    ASSERT_TRUE(bag.bagEquipSlots.get(0));
    EXPECT_EQ(bag.bagEquipSlots.get(0)->sdId, 3011);
    // Ring 3011 starts at level 0, so it has its base value only: 10 + 2.5 * 0.
    EXPECT_EQ(bag.bagEquipSlots.get(0)->attriAdd, 10);
    EXPECT_EQ(bag.GetMatNum(901), 5);
    EXPECT_EQ(Role::LvlProgress->e[1], 1);

    // The hero is built once, from the profile, with the worn gun.
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].heroId, 10001);
    // The ring lies in the bag and is not worn, so the build lists the gun alone.
    ASSERT_EQ(built[0].equips.size(), 1u);
    EXPECT_EQ(built[0].equips[0].first, Role::stype_gun);
    // The build points at the very piece in the slot, not at a copy.
    EXPECT_EQ(built[0].equips[0].second, bag.equipSlots.get(0).get());
    EXPECT_EQ(built[0].inbornLvls.size(), 9u);
    EXPECT_TRUE(Storage::SaveThreadOpen());

    // The new profile and bag are written; progress still has no change.
    SaveAll();
    EXPECT_TRUE(io::FileExists(Path("quivra_ssd.bin")));
    EXPECT_TRUE(io::FileExists(Path("quivra_bg.bin")));
    EXPECT_FALSE(io::FileExists(Path("quivra_lprg.bin")));
}

TEST_F(ProfileTest, EveryRecordSurvivesSaveAndReload) {
    qv::test_support::ErrorLog logged;  // the bad rows and faults this test provokes
    ASSERT_EQ(Load(), 0);
    auto& s = *Role::ssd;
    s.SetCurCoin(-7);
    s.SetDiamond(123456);
    s.SetTiliNoUpLimit(99);
    s.SetOfflRewardTime(4000000000u);
    s.SetTiliGetPreTime(17);
    s.SetAccountExp(150);
    s.SetInbornRollCount(4);
    s.SetFirstPayed(1);
    for (int i = 0; i < 9; ++i) s.mInbornLvls[i] = uint32_t(i * 3);
    s.mTBoxRoll1.PreRollTime = 11;
    s.mTBoxRoll1.RollTimes = 2;
    s.mBoxBJ2.FreeRollTime = 300;
    s.mBoxBJ3.RollTimes = 9;
    s.mYueKa.BuyYueKaTime = 77;
    s.mLiBaoBS.ChargeTimes = 3;
    s.mLiBaoEquip.ChargeTimes = 4;
    s.mLiBaoMat.PreChargeTime = 5;
    s.mDaySign.SetRecvPos(6);
    s.mDaySign.SetRecvDay(800);
    s.mDaySign.SetSignTotal(200);
    s.mChargeDiamond.PreChargeTime = 66;
    s.mChargeDiamond.TimesCharged = 2;

    auto& p = *Role::LvlProgress;
    p.OnLevelReached(0, 1, 5);
    p.OnChapterCleared(0, 1, false);
    p.OnLevelReached(1, 1, 2);
    for (int i = 0; i < 3; ++i) p.AddFireTimes(2);
    p.AddFailTimes(14);
    p.wanted.SetRecved(40);
    p.wanted.SetRecved(41);
    p.wanted.SetAtkHelpBossId(41);
    p.mGuidePrg.SetProgress(0, 3);
    p.mGuidePrg.SetProgress(1, 1);
    p.mActivePay.SetRegTime(1234);
    p.mActivePay.onPayOne(7);
    p.mActivePay.onPayOne(7);
    p.SetAbTestVer("v3");
    p.SetAbTestName("group b");

    auto& b = *Role::bag;
    b.Add2bag(std::make_shared<dbEquip>(3012, 4));
    b.bagEquipSlots[0] = nullptr;  // an empty place before a full one
    b.Add2Equip(std::make_shared<dbEquip>(4011, 2));
    b.AddItem2bag(903, 12);
    LocalSave::inst->OnEnterChapter(3);

    const Json ssdBefore = s.ToJson(), prgBefore = p.ToJson();
    SaveAll();

    // The inspector's decoders read the files as the game wrote them.
    Json ssdFile = DescribeSaveFile(Path("quivra_ssd.bin"));
    ASSERT_TRUE(ssdFile["digest_ok"].get<bool>()) << ssdFile.dump();
    EXPECT_EQ(ssdFile["record"]["fields"], ssdBefore);
    Json bagFields = DescribeSaveFile(Path("quivra_bg.bin"))["record"]["fields"];
    EXPECT_EQ(bagFields["bagEquipSlots"], Json::parse(R"([{"place":1,"sdId":3012,"level":4}])"));
    EXPECT_EQ(bagFields["equipSlots"][1], Json::parse(R"({"place":4,"sdId":4011,"level":2})"));

    Role::ResetProfile();
    ASSERT_EQ(Load(), 0) << ::testing::PrintToString(tips);
    EXPECT_EQ(Role::ssd->ToJson(), ssdBefore);
    EXPECT_EQ(Role::LvlProgress->ToJson(), prgBefore);
    EXPECT_EQ(Role::ssd_pd::mAccountLvl, 3);  // 150 is beyond the last row
    auto& b2 = *Role::bag;
    EXPECT_FALSE(b2.bagEquipSlots.get(0));
    ASSERT_TRUE(b2.bagEquipSlots.get(1));
    EXPECT_EQ(b2.bagEquipSlots.get(1)->level, 4);
    EXPECT_EQ(b2.bagEquipSlots.get(1)->quality, 3);  // derived again from the table
    EXPECT_EQ(b2.equipSlots.get(Role::stype_gun)->sdId, 1011);
    EXPECT_EQ(b2.equipSlots.get(Role::stype_pet1)->etype, EquipSD::etype_pet);
    EXPECT_EQ(b2.GetMatNum(903), 12);
    EXPECT_EQ(b2.GetMatNum(901), 5);
    EXPECT_FALSE(LocalSave::inst->IsFirstEnterChater(3));
    // Nothing changed by the reload itself.
    for (const Storage::fobj* r : Storage::objs()) EXPECT_FALSE(r->isdirty.load()) << r->fpath;
}

// Version 0 of the progress file: arrays, bounties and guide only.
TEST_F(ProfileTest, ProgressFileOfVersionZeroKeepsNewerDefaults) {
    ByteStream s(256);
    s.write(uint8_t{0});
    std::vector<uint8_t> e(15, 0), h(15, 0), fail(15, 0), fire(15, 0);
    e[1] = 4;
    e[2] = 1;
    h[1] = 2;
    fail[1] = 7;
    fire[1] = 9;
    // The order is part of the format: normal levels, hard levels, failures, fires. The different
    // values 7 and 9 would show the last two being swapped.
    for (auto* a : {&e, &h, &fail, &fire}) s.write_ex(*a);
    s.write(uint8_t{0});  // bounties: version, ids 5, helper 5
    s.write_a(std::vector<uint32_t>{5});
    s.write(uint32_t{5});
    // Two steps instead of six: the reader takes the stored count and fills only the leading
    // values.
    s.write(uint8_t{0});  // guide: version, 2 steps
    s.pack(2);
    s.pack(3);
    s.pack(1);
    WriteRaw(Role::lvlprg_pd::kFileName, s.written());
    ASSERT_EQ(Load(), 0) << ::testing::PrintToString(tips);
    auto& p = *Role::LvlProgress;
    EXPECT_EQ(p.e[1], 4);
    EXPECT_EQ(p.e[2], 1);
    EXPECT_EQ(p.h[1], 2);
    EXPECT_EQ(p.failtimes[1], 7);
    EXPECT_EQ(p.firetimes[1], 9);
    EXPECT_TRUE(p.wanted.HasRecved(5));
    EXPECT_EQ(p.wanted.AtkHelpBossId, 5u);
    EXPECT_TRUE(p.mGuidePrg.HasCmpt(0, 3));
    EXPECT_TRUE(p.mGuidePrg.HasCmpt(1, 1));
    EXPECT_EQ(p.mActivePay.regtime, 0u);
    EXPECT_TRUE(p.mActivePay.acts.empty());
    EXPECT_EQ(p.AbTestVer(), "");
    EXPECT_EQ(p.AbTestName(), "");
    // Chapter 2 counts as open because e[2] is 1.
    EXPECT_EQ(Role::GetCanFireChapter(0), 2);
}

// Old profile files: version 0 stops before the diamond shop, version 1
// before the first-purchase state, version 2 before the idle-reward carry.
TEST_F(ProfileTest, OlderProfileVersionsKeepTheirMissingFieldsAtDefaults) {
    for (uint8_t version : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
        SsdFields f(nullptr);
        f.mCurCoin = 321;
        f.mChargeDiamond.PreChargeTime = 9;
        f.mChargeDiamond.TimesCharged = 8;
        f.mFirstPayed = 1;
        f.mOfflPieceCarry = 5;
        ByteStream s(512);
        f.WriteFields(s);
        std::vector<uint8_t> bytes(s.written().begin(), s.written().end());
        bytes[0] = version;
        // Drop what the older version did not store: the carry (1 byte), the
        // first-purchase value (1 byte) and the diamond-shop chunk (3 bytes).
        bytes.resize(bytes.size() - (version == 0 ? 5 : version == 1 ? 2 : 1));
        ByteStream in(bytes);
        SsdFields g(nullptr);
        g.ReadFields(in);
        EXPECT_EQ(in.remaining(), 0) << int(version);
        EXPECT_EQ(g.mCurCoin, 321);
        EXPECT_EQ(g.mChargeDiamond.TimesCharged, version == 0 ? 0u : 8u);
        EXPECT_EQ(g.mFirstPayed, version == 2 ? 1u : 0u);
        EXPECT_EQ(g.mOfflPieceCarry, 0u);
    }
}

// One way to make a load fail. The change is applied after a good profile has been saved and
// reset, so it is the only difference from a load that works.
struct FailCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::function<void(ProfileTest&)> arrange;
    const char* message;  // expected in the "load ssd exception:=" tip
};

class ProfileLoadFailure : public ProfileTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ProfileLoadFailure, ReportsStatusOneWithTheTipAndWritesNothing) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    ASSERT_EQ(Load(), 0);
    SaveAll();
    Role::ResetProfile();
    int notices = 0;
    Storage::SetDigestErrorNotice([&] { ++notices; });
    GetParam().arrange(*this);
    tips.clear();
    auto files = [] {
        std::vector<std::optional<std::vector<uint8_t>>> out;
        for (const char* n : Storage::kProfileFiles) out.push_back(io::ReadWholeFile(Path(n)));
        return out;
    };
    const auto before = files();

    EXPECT_EQ(Load(), 1);
    ASSERT_FALSE(tips.empty());
    EXPECT_THAT(tips.back(), ::testing::StartsWith("load ssd exception:="));
    EXPECT_THAT(tips.back(), ::testing::HasSubstr(GetParam().message));
    EXPECT_EQ(notices, std::string(GetParam().message) == savefile::kErrDigest ? 1 : 0);
    // A profile that did not load is never written back, even while the
    // save thread runs and something changes.
    Role::ssd->SetCurCoin(5);
    Role::LvlProgress->AddFireTimes(1);
    SaveAll();
    Storage::SetDigestErrorNotice(nullptr);
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(logged.Has("load ssd exception"));
}

// Flips one bit in the third payload byte. Size and kind stay the same, but the stored digest no
// longer fits the content.
void FlipPayloadByte(const std::string& path) {
    auto b = io::ReadWholeFile(path).value();
    b[3] ^= 0x01;  // kind byte, then payload
    io::WriteFileDurable(path, b);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileLoadFailure,
    ::testing::Values(
        FailCase{"corrupt_profile",
                 [](ProfileTest&) { FlipPayloadByte(SaveFolder() + "quivra_ssd.bin"); },
                 "role data md5 check failed!"},
        FailCase{
            "bad_borth_cell",
            [](ProfileTest&) {
                // Without a profile file the load falls back to "borth", where it meets the bad
                // cell.
                io::RemoveFile(SaveFolder() + "quivra_ssd.bin");
                StaticDataMgr::borthSD = MakeTable({{1, {{"coin", "lots"}, {"heroid", "10001"}}}});
            },
            "column \"coin\": \"lots\" is not an integer"},
        FailCase{
            "hero_not_built",
            [](ProfileTest& t) { t.BuildHeroWith([](const Role::HeroBuild&) { return false; }); },
            "cannot create the hero 10001"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, SaveFolderThatCannotBeMadeFailsWithItsMessage) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    // A plain file where the save folder should be.
    std::string cmd = "rm -rf '" + SaveFolder() + "' && touch '" + dataDir_ + "/_qv_pd3_'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(Load(), 1);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_THAT(tips[0], ::testing::HasSubstr("_qv_pd3_"));
    EXPECT_EQ(Role::ssd, nullptr);
    EXPECT_TRUE(logged.Has("cannot create the save folder"));
}

}  // namespace
}  // namespace qv::testing
