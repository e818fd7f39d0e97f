// Saves, backups, logout and the profile load on an in-memory file system
// whose data folder does not exist on the disk: any step that still went to
// the disk would fail (or leave a folder there).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/io/memory_file_system.h"
#include "profile_fixture.h"

namespace qv::testing {
namespace {

const std::string kNowhere = "/nonexistent-qv-memory-saves";

class MemorySaves : public ProfileTest {
  protected:
    void SetUp() override {
        ProfileTest::SetUp();
        Storage::WaitUntilIdle();
        Storage::UseFiles(memory);
        paths::SetDataDir(kNowhere);
    }
    void TearDown() override {
        Storage::WaitUntilIdle();
        Storage::UseFiles(io::Disk());
        paths::SetDataDir(dataDir_);
        ProfileTest::TearDown();
        EXPECT_FALSE(io::FolderExists(kNowhere)) << "a save reached the disk";
        std::filesystem::remove_all(kNowhere);  // so that one fault fails one run only
    }
    io::MemoryFileSystem memory;
};

TEST_F(MemorySaves, ARecordIsSavedReplacedAndRestoredInMemory) {
    ASSERT_FALSE(memory.FolderExists(SaveFolder()));
    ASSERT_EQ(Load(), 0) << "the load makes the save folder";
    ASSERT_TRUE(memory.FolderExists(SaveFolder()));
    BlobRecord blob("blob.bin");
    blob.payload = {1, 2, 3};
    blob.ondirty();
    SaveAll();
    blob.payload = {4, 5};
    blob.ondirty();
    SaveAll();
    const std::string path = SaveFolder() + "blob.bin";
    EXPECT_FALSE(memory.FileExists(Storage::BackupOf(path)));
    EXPECT_FALSE(memory.FileExists(Storage::TempOf(path)));
    std::optional<ByteStream> s = Storage::Read(path);
    ASSERT_TRUE(s);
    EXPECT_EQ(std::vector<uint8_t>(s->buffer().begin(), s->buffer().end()),
              (std::vector<uint8_t>{4, 5}));

    // A save interrupted after the file became the backup: the backup is
    // restored at the next read.
    memory.MoveFile(path, Storage::BackupOf(path));
    ASSERT_TRUE(Storage::Read(path));
    EXPECT_TRUE(memory.FileExists(path));
    EXPECT_FALSE(memory.FileExists(Storage::BackupOf(path)));
}

TEST_F(MemorySaves, AProfileSurvivesSaveReloadAndLogout) {
    ASSERT_EQ(Load(), 0);
    Role::ssd->SetCurCoin(4321);
    SaveAll();
    EXPECT_TRUE(memory.FileExists(Path("quivra_ssd.bin")));
    Role::ResetProfile();
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(Role::ssd->mCurCoin, 4321);

    Storage::DeleteLocalArchives();
    EXPECT_FALSE(memory.FileExists(Path("quivra_ssd.bin")));
    EXPECT_FALSE(memory.FileExists(Path("quivra_bg.bin")));
}

}  // namespace
}  // namespace qv::testing
