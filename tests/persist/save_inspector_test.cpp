/*
 * Holds the dump of a save file and the check of a save folder against what the game itself writes
 * and loads. The first tests save a record and look for its values in the JSON that
 * DescribeSaveFile returns. The last one saves a profile, keeps its bytes in memory and rebuilds
 * the folder from them for each case, then asks VerifySaveFolder and start-up about the same
 * folder. The check runs before Load, because loading restores a backup and so changes the folder.
 */
#include "persist/storage/save_inspector.h"

#include <gtest/gtest.h>

#include "persist/storage/local_save.h"
#include "profile_fixture.h"
#include "save_dir.h"
#include "support/error_log.h"

namespace qv {
namespace {

using testing::BlobRecord;
using testing::ProfileTest;
using Bytes = std::vector<uint8_t>;

class SaveInspectorTest : public testing::SaveDirTest {};

TEST_F(SaveInspectorTest, DescribesAFileWithItsRegisteredDecoder) {
    LocalSave ls;
    ls.OnEnterChapter(2);
    SaveNow(ls);
    Json j = DescribeSaveFile(ls.fpath);
    EXPECT_EQ(j["kind"], 1);
    EXPECT_EQ(j["payload_size"], 3);
    EXPECT_EQ(j["digest_ok"], true);
    EXPECT_EQ(j["record"]["version"], 0);
    // Byte by byte: version 0, one entry in the list, chapter 2.
    EXPECT_EQ(j["record"]["payload_hex"], "000102");
    EXPECT_EQ(j["record"]["fields"]["IfFirstEnterChapter"], Json::array({2}));
}

TEST_F(ProfileTest, ATextThatIsNotUtf8IsPrintedEscaped) {
    ASSERT_EQ(Load(), 0);
    const struct {
        std::string text, shown;
    } cases[] = {
        {"grp\xff", "grp\\xff"},
        {"\xc3(a", "\\xc3(a"},                 // a lead byte without its tail
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},   // a surrogate
        {"\xe4\xbd\xa0ok", "\xe4\xbd\xa0ok"},  // well-formed: as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ASSERT_TRUE(Role::LvlProgress->SetAbTestName(c.text));
        SaveAll();
        Json j = DescribeSaveFile(Role::LvlProgress->fpath);
        std::string printed;
        // dump throws on a string that is not UTF-8, so the inspector must have escaped the bytes
        // before. The expected text is dumped too, since its backslash is escaped once more in the
        // printed JSON.
        ASSERT_NO_THROW(printed = j.dump(2));
        EXPECT_NE(printed.find(nlohmann::json(c.shown).dump()), std::string::npos) << printed;
    }
}

// Verify and start-up agree on every folder state: verify passes exactly when
// start-up loads, and a failure names what start-up reports.
TEST_F(ProfileTest, VerifyAgreesWithStartUp) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    ASSERT_EQ(Load(), 0);
    Role::bag->Add2bag(std::make_shared<dbEquip>(3012, 2));
    Role::LvlProgress->OnLevelReached(0, 1, 3);
    SaveAll();
    Role::ResetProfile();
    std::map<std::string, Bytes> saved;
    for (const char* n :
         {"quivralocals2.bin", "quivra_ssd.bin", "quivra_bg.bin", "quivra_lprg.bin"})
        saved[n] = io::ReadWholeFile(Path(n)).value_or(Bytes{});
    ASSERT_EQ(saved["quivralocals2.bin"], Bytes{}) << "the chapter record was never changed";
    // Left in the map, the empty bytes would be written out as an empty file, which is a broken
    // save and not a missing one.
    saved.erase("quivralocals2.bin");

    // Takes a copy, so saved stays whole for the later cases. The flipped bit is in the middle,
    // away from the kind byte in front and the digest length at the end, so the digest check is
    // what fails.
    auto damaged = [](Bytes f) {
        f[f.size() / 2] ^= 0x40;
        return f;
    };
    // A bag whose second bag place holds equipment 999, unknown to the table.
    ByteStream unknown(256);
    unknown.write(uint8_t{0});
    unknown.write_farray(std::vector<std::unique_ptr<dbEquip>>(6));
    // One byte goes before each bag place: 0 for the empty first place, 1 ahead of the id and
    // level in the second, and 2 where the list ends early.
    unknown.write(uint8_t{0});
    unknown.write(uint8_t{1});
    unknown.write(int32_t{999});
    unknown.write(int32_t{0});
    unknown.write(uint8_t{2});
    unknown.write_farray(std::vector<std::unique_ptr<Item>>(5));

    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* failing;  // the file verify fails, or nullptr
        const char* note;     // expected in its note and in the start-up tip
    };
    const Case cases[] = {
        {"whole profile beside files that are not saves",
         [&] {
             io::WriteFileDurable(SaveFolder() + "prefs.json", Bytes{'{', '}'});
             io::MakeFolders(SaveFolder() + "logs");
         },
         nullptr, nullptr},
        {"a folder in place of a save file",
         [&] {
             io::RemoveFile(Path("quivra_lprg.bin"));
             io::MakeFolders(Path("quivra_lprg.bin"));
         },
         "quivra_lprg.bin", "not a file"},
        // Start-up keeps such a piece unused (and so does verify).
        {"a piece the table does not know",
         [&] { ProfileTest::WriteRaw("quivra_bg.bin", unknown.written()); }, nullptr, nullptr},
        {"a torn file beside its sound backup",
         [&] {
             io::MoveFile(Path("quivra_ssd.bin"), Path("quivra_ssd.bin.bk"));
             io::WriteFileDurable(Path("quivra_ssd.bin"), Bytes{2, 'P'});
         },
         nullptr, nullptr},
        {"a damaged backup beside a sound file",
         [&] { io::WriteFileDurable(Path("quivra_ssd.bin.bk"), damaged(saved["quivra_ssd.bin"])); },
         nullptr, nullptr},
        {"a damaged file alone",
         [&] { io::WriteFileDurable(Path("quivra_ssd.bin"), damaged(saved["quivra_ssd.bin"])); },
         "quivra_ssd.bin", "role data md5 check failed!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, or a backup or stray file from the case before
        // could change its result.
        std::system(("rm -rf '" + SaveFolder() + "'").c_str());
        io::MakeFolders(SaveFolder());
        for (auto& [n, b] : saved) io::WriteFileDurable(Path(n.c_str()), b);
        c.arrange();

        // The data folder and the save folder give the same verdict.
        for (const std::string& dir : {dataDir_, SaveFolder()}) {
            std::vector<SaveCheck> checks = VerifySaveFolder(dir);
            for (const SaveCheck& k : checks) {
                SCOPED_TRACE(k.name + ": " + k.note);
                const bool shouldFail = c.failing && k.name == c.failing;
                EXPECT_EQ(k.ok, !shouldFail);
                if (shouldFail) {
                    EXPECT_NE(k.note.find(c.note), std::string::npos);
                }
                EXPECT_EQ(k.skipped, k.name == "prefs.json");
            }
            // The four save files are counted even when one is absent, as the chapter record is
            // here. prefs.json makes the fifth, while the logs folder and the backups add no
            // entry.
            EXPECT_EQ(checks.size(), c.name == cases[0].name ? 5u : 4u);
        }
        // Cleared so that tips.back() can only come from this Load.
        tips.clear();
        const int status = Load();
        EXPECT_EQ(status, c.failing ? 1 : 0) << ::testing::PrintToString(tips);
        if (c.failing) {
            ASSERT_FALSE(tips.empty());
            EXPECT_NE(tips.back().find(c.note), std::string::npos) << tips.back();
        } else {
            ASSERT_TRUE(Role::bag->bagEquipSlots.get(1));
            // The saved bag and the handmade one both hold their piece in place 1, so one check
            // serves all cases: 999 must still be there, not dropped.
            EXPECT_EQ(Role::bag->bagEquipSlots.get(1)->sdId,
                      std::string(c.name) == "a piece the table does not know" ? 999 : 3012);
            EXPECT_EQ(Role::LvlProgress->e[1], 3);
        }
        Role::ResetProfile();
    }
    EXPECT_FALSE(logged.lines.empty());
    EXPECT_TRUE(logged.Has("equipment 999 is no longer in the table"));
    EXPECT_TRUE(logged.Has("load ssd exception"));
}

}  // namespace
}  // namespace qv
