#pragma once
// A file system held in memory: files and folders under "/" that are gone
// when it is destroyed. It answers as the disk does for the operations of
// FileSystem (the same missing cases, the same failures with the system's
// reasons: a missing folder, a file where a folder is expected and the
// reverse), without a system call, so a fuzz target can run a whole profile
// load per input. Nothing is ever lost or torn here: faults of a real disk
// are the crash tests' business.
//
// Lifetime: owned by its user; it must outlive every call. Threading: any
// thread; one lock guards the tree.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "platform/io/file_system.h"

namespace qv::io {

class MemoryFileSystem final : public FileSystem {
  public:
    MemoryFileSystem();

    bool FileExists(const std::string& path) override;
    bool FolderExists(const std::string& path) override;
    std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path,
                                                      size_t maxSize) override;
    void WriteFileDurable(const std::string& path, std::span<const uint8_t> data) override;
    void SyncFolder(const std::string& folder) override;
    void RemoveFile(const std::string& path) override;
    void MoveFile(const std::string& from, const std::string& to) override;
    void MakeFolders(const std::string& path) override;

  private:
    // 0 when the folder of `path` exists, else ENOTDIR (a file stands on the
    // way) or ENOENT. Called with the lock held.
    int ParentError(std::string_view path) const;
    // Moves a folder and all below it (spelt paths; the errors name the
    // paths as given).
    void MoveFolder(const std::string& from, const std::string& to, const std::string& fromAsGiven,
                    const std::string& toAsGiven);

    std::mutex lock_;
    // By path in its one spelling (no doubled or trailing '/').
    std::map<std::string, std::vector<uint8_t>, std::less<>> files_;
    std::set<std::string, std::less<>> folders_;
};

}  // namespace qv::io
