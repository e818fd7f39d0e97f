// The real game binary keeps the profile between runs, and stops start-up
// on a save file that fails its check.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/ssd_pd.h"
#include "persist/storage/save_file.h"
#include "persist/storage/save_inspector.h"
#include "platform/io/files.h"
#include "run_command.h"
#include "shell/bytestream/byte_stream.h"

namespace {

namespace fs = std::filesystem;

using GameRun = CommandResult;

GameRun Game(const fs::path& data) {
    return RunGame("--headless --frames 30 --data-dir " + data.string());
}

// The decoded record of a save file (fails the test when it does not read).
qv::Json Fields(const fs::path& file) {
    qv::Json d = qv::DescribeSaveFile(file.string());
    EXPECT_FALSE(d.contains("error")) << d.dump();
    EXPECT_TRUE(d.value("digest_ok", false)) << d.dump();
    return d["record"]["fields"];
}

// Replaces a save file with one holding `payload`, sealed as the game does.
void WriteSave(const fs::path& file, const qv::ByteStream& payload) {
    qv::ByteStream bs(1 << 16);
    bs.WriteBytes(payload.written(), 0, int32_t(payload.written().size()));
    qv::savefile::SealBody(bs);
    qv::io::WriteFileDurable(file.string(), qv::savefile::EncodeFile(bs.written()));
}

struct ProfileRuns : ::testing::Test {
    fs::path data, saves;
    void SetUp() override {
        data = fs::path(
            TestDir("qv_profile_" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())));
        fs::remove_all(data);
        fs::create_directories(data);
        saves = data / "_qv_pd3_";
    }
    void TearDown() override { fs::remove_all(data); }
};

TEST_F(ProfileRuns, SecondRunKeepsCoinsAndProgress) {
    GameRun first = Game(data);
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_TRUE(fs::exists(saves / "quivra_ssd.bin")) << first.out;
    qv::Json ssd = Fields(saves / "quivra_ssd.bin");
    EXPECT_GT(ssd["mCurCoin"].get<int>(), 0);  // the starting coins of "borth"

    // Change the saved profile the way play would: coins and progress.
    qv::SsdFields s(nullptr);
    {
        auto bytes = qv::io::ReadWholeFile((saves / "quivra_ssd.bin").string());
        qv::savefile::Inspection in = qv::savefile::Inspect(*bytes);
        qv::ByteStream is(std::vector<uint8_t>(in.payload().begin(), in.payload().end()));
        s.ReadFields(is);
    }
    s.mCurCoin = 98765;
    qv::ByteStream sp(4096);
    s.WriteFields(sp);
    WriteSave(saves / "quivra_ssd.bin", sp);
    qv::LvlPrgFields p(nullptr);
    p.e.native()[1] = 5;
    p.e.native()[2] = 2;
    p.firetimes.native()[1] = 4;
    qv::ByteStream pp(4096);
    p.WriteFields(pp);
    WriteSave(saves / "quivra_lprg.bin", pp);
    const qv::Json ssdBefore = Fields(saves / "quivra_ssd.bin");
    const qv::Json prgBefore = Fields(saves / "quivra_lprg.bin");
    const qv::Json bagBefore = Fields(saves / "quivra_bg.bin");

    // The second run loads them (a new profile would have overwritten them)
    // and leaves every file as it found it.
    GameRun second = Game(data);
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_NE(second.out.find("startup: ready"), std::string::npos) << second.out;
    EXPECT_EQ(Fields(saves / "quivra_ssd.bin"), ssdBefore);
    EXPECT_EQ(Fields(saves / "quivra_ssd.bin")["mCurCoin"], 98765);
    // Start-up draws the A/B group of a profile that has none and remembers
    // it; the rest of the progress is as it was.
    qv::Json prgAfter = Fields(saves / "quivra_lprg.bin");
    EXPECT_EQ(prgAfter["mABTestVersion"], "1.0");
    EXPECT_FALSE(prgAfter["mABTestName"].get<std::string>().empty());
    prgAfter["mABTestVersion"] = prgBefore["mABTestVersion"];
    prgAfter["mABTestName"] = prgBefore["mABTestName"];
    EXPECT_EQ(prgAfter, prgBefore);
    EXPECT_EQ(Fields(saves / "quivra_bg.bin"), bagBefore);
}

TEST_F(ProfileRuns, CorruptSaveStopsStartupWithExitOne) {
    ASSERT_EQ(Game(data).status, 0);
    const fs::path f = saves / "quivra_ssd.bin";
    auto bytes = qv::io::ReadWholeFile(f.string()).value();
    ASSERT_EQ(bytes[0], qv::savefile::kKindRaw);
    bytes[2] ^= 0x40;  // a payload byte
    qv::io::WriteFileDurable(f.string(), bytes);

    GameRun r = Game(data);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("init role data failed"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("role data md5 check failed!"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("startup: ready"), std::string::npos) << r.out;
    // The damaged file is left for the player, not replaced by a new profile.
    EXPECT_EQ(qv::io::ReadWholeFile(f.string()).value(), bytes);
}

}  // namespace
