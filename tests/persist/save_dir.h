#pragma once
// A fresh data folder per test, with the save folder created in it, and
// helpers to save a record through the real save thread.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "persist/storage/save_folder.h"
#include "persist/storage/storage.h"
#include "platform/core/paths.h"
#include "platform/io/files.h"

namespace qv::testing {

class SaveDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qv_persist_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dataDir_ = tmpl;
        paths::SetDataDir(dataDir_);
        io::MakeFolders(SaveFolder());
        Storage::OpenSaveThread();
    }
    void TearDown() override {
        Storage::WaitUntilIdle();
        std::string cmd = "rm -rf '" + dataDir_ + "'";
        (void)std::system(cmd.c_str());
    }

    // Marks the record dirty and runs storage steps until it is on disk.
    static void SaveNow(Storage::fobj& rec) {
        rec.ondirty();
        Storage::Step();
        Storage::WaitUntilIdle();
    }
    static std::vector<uint8_t> FileBytes(const std::string& path) {
        auto b = io::ReadWholeFile(path);
        EXPECT_TRUE(b.has_value()) << path;
        return b.value_or(std::vector<uint8_t>{});
    }

    std::string dataDir_;
};

// A file record whose payload is exactly the given bytes.
class BlobRecord : public Storage::fobj {
  public:
    explicit BlobRecord(const std::string& name) : Storage::fobj(name) {}
    void write(ByteStream& s) const override { s.write(std::span<const uint8_t>(payload)); }
    void read(ByteStream& s) override {
        payload.assign(s.buffer().begin(), s.buffer().end());
        s.seek(s.capacity());
    }
    std::vector<uint8_t> payload;
};

}  // namespace qv::testing
