/*
 * Exercises the file helpers against real files. Each test gets its own fresh folder under /tmp,
 * removed with its contents afterwards, and builds its paths from dir_, so tests share no files. A
 * missing file reads as an empty optional, while the other failures tested arrive as FileError.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/io/files.h"

namespace qv::io {
namespace {

class IoFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qv_io_XXXXXX";
        // mkdtemp writes the generated name over the X's, so the template must be a writable array
        // and is copied to dir_ only afterwards.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { (void)std::system(("rm -rf '" + dir_ + "'").c_str()); }
    std::string dir_;
};

using Bytes = std::vector<uint8_t>;

TEST_F(IoFiles, WriteReadMoveDelete) {
    const std::string a = dir_ + "/a.bin", b = dir_ + "/b.bin";
    EXPECT_FALSE(ReadWholeFile(a).has_value());
    WriteFileDurable(a, Bytes{1, 2, 3});
    // The target starts far larger than the file moved onto it, so reading back exactly three
    // bytes proves full replacement.
    WriteFileDurable(b, Bytes(70000, 9));
    EXPECT_EQ(ReadWholeFile(b)->size(), 70000u);
    MoveFile(a, b);  // replaces b
    EXPECT_FALSE(FileExists(a));
    EXPECT_EQ(*ReadWholeFile(b), (Bytes{1, 2, 3}));
    WriteFileDurable(b, Bytes{});
    EXPECT_EQ(ReadWholeFile(b)->size(), 0u) << "rewriting truncates";
    RemoveFile(b);
    RemoveFile(b);  // already gone: fine
    EXPECT_FALSE(FileExists(b));
    SyncFolder(dir_);
}

TEST_F(IoFiles, FoldersAndListing) {
    const std::string deep = dir_ + "/x/y/z";
    MakeFolders(deep);
    // Repeating the call on an existing folder, now with a trailing slash, must succeed.
    MakeFolders(deep + "/");
    EXPECT_TRUE(FolderExists(deep));
    WriteFileDurable(dir_ + "/x/b", Bytes{1});
    WriteFileDurable(dir_ + "/x/a", Bytes{1});
    // The subfolder y is left out, and b was written first, so the order comes from sorting.
    EXPECT_EQ(ListFiles(dir_ + "/x"), (std::vector<std::string>{"a", "b"})) << "files only, sorted";
    EXPECT_EQ(FolderOf("/p/q/r.bin"), "/p/q");
    EXPECT_EQ(NameOf("/p/q/r.bin"), "r.bin");
    EXPECT_EQ(FolderOf("r.bin"), ".");
}

TEST_F(IoFiles, FailuresNameThePath) {
    const std::string missing = dir_ + "/nope/f.bin";
    try {
        WriteFileDurable(missing, Bytes{1});
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    EXPECT_THROW(ReadWholeFile(dir_), FileError) << "a folder is not a file";
    EXPECT_THROW(MoveFile(missing, dir_ + "/g"), FileError);
    WriteFileDurable(dir_ + "/plain", Bytes{1});
    EXPECT_THROW(MakeFolders(dir_ + "/plain/sub"), FileError);
}

}  // namespace
}  // namespace qv::io
