#pragma once
// A file system the saves are written to: the real disk (Disk(), the plain
// operations of files.h) or a tree held in memory (MemoryFileSystem, which
// the fuzz targets use so that no input touches the disk). Every operation
// behaves as its namesake in files.h, the errors included: a failure throws
// FileError naming the path, and the documented "missing" cases are not
// errors.
//
// Lifetime: Disk() lives for the process; a MemoryFileSystem lives as long
// as its owner keeps it. Threading: each implementation may be called from
// any thread; two threads must not work on the same path at the same time.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/io/files.h"

namespace qv::io {

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    virtual bool FileExists(const std::string& path) = 0;
    virtual bool FolderExists(const std::string& path) = 0;
    virtual std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path,
                                                              size_t maxSize) = 0;
    virtual void WriteFileDurable(const std::string& path, std::span<const uint8_t> data) = 0;
    virtual void SyncFolder(const std::string& folder) = 0;
    virtual void RemoveFile(const std::string& path) = 0;
    virtual void MoveFile(const std::string& from, const std::string& to) = 0;
    virtual void MakeFolders(const std::string& path) = 0;
};

// The local file system, through the functions of files.h.
FileSystem& Disk();

}  // namespace qv::io
