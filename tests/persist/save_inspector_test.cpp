#include "persist/storage/save_inspector.h"

#include <gtest/gtest.h>

#include "persist/storage/local_save.h"
#include "save_dir.h"

namespace qv {
namespace {

using testing::BlobRecord;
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
    EXPECT_EQ(j["record"]["payload_hex"], "000102");
    EXPECT_EQ(j["record"]["fields"]["IfFirstEnterChapter"], Json::array({2}));
}

TEST_F(SaveInspectorTest, VerifyJudgesEachFileAsALoadWould) {
    BlobRecord good("good.bin"), flipped("flipped.bin"), pending("pending.bin");
    good.payload = {1, 2, 3};
    flipped.payload = {4, 5, 6};
    pending.payload = Bytes(500, 7);
    for (Storage::fobj* r : std::vector<Storage::fobj*>{&good, &flipped, &pending}) SaveNow(*r);
    Bytes f = *io::ReadWholeFile(flipped.fpath);
    f[2] ^= 1;
    io::WriteFileDurable(flipped.fpath, f);
    io::MoveFile(pending.fpath, pending.fpath + ".bk");
    io::WriteFileDurable(pending.fpath, Bytes{2, 0});  // torn, superseded by the backup
    io::WriteFileDurable(SaveFolder() + "quivralocals2.bin", Bytes{1, 0, 5, 16});  // short body

    std::vector<SaveCheck> checks = VerifySaveFolder(SaveFolder());
    std::vector<std::pair<std::string, bool>> got;
    for (auto& c : checks) got.emplace_back(c.name, c.ok);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, bool>>{{"flipped.bin", false},
                                                              {"good.bin", true},
                                                              {"pending.bin", true},
                                                              {"pending.bin.bk", true},
                                                              {"quivralocals2.bin", false}}));
    EXPECT_EQ(checks[0].note, "role data md5 check failed!");
    EXPECT_TRUE(io::FileExists(pending.fpath + ".bk")) << "verify changes nothing";
}

}  // namespace
}  // namespace qv
