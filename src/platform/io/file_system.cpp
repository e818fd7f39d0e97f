/*
 * Forwards each FileSystem operation to the function of the same name in files.h, behind one
 * shared object that holds no state.
 */
#include "platform/io/file_system.h"

namespace qv::io {
namespace {

class LocalDisk final : public FileSystem {
  public:
    // The io:: prefix is needed: without it the name would find this member, which would call
    // itself.
    bool FileExists(const std::string& path) override { return io::FileExists(path); }
    bool FolderExists(const std::string& path) override { return io::FolderExists(path); }
    std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path,
                                                      size_t maxSize) override {
        return io::ReadWholeFile(path, maxSize);
    }
    void WriteFileDurable(const std::string& path, std::span<const uint8_t> data) override {
        io::WriteFileDurable(path, data);
    }
    void SyncFolder(const std::string& folder) override { io::SyncFolder(folder); }
    void RemoveFile(const std::string& path) override { io::RemoveFile(path); }
    void MoveFile(const std::string& from, const std::string& to) override {
        io::MoveFile(from, to);
    }
    void MakeFolders(const std::string& path) override { io::MakeFolders(path); }
};

}  // namespace

FileSystem& Disk() {
    // Built once at the first call, even when several threads arrive together.
    static LocalDisk disk;
    return disk;
}

}  // namespace qv::io
