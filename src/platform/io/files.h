#pragma once
// Plain file operations on the local file system: whole-file reads, durable
// writes (data and folder entry flushed to disk), atomic moves and deletes.
// Lifetime: stateless free functions. Threading: any thread; two threads must
// not work on the same path at the same time (callers arrange that).
// Errors: every failure except the documented "missing" cases throws FileError
// with the operation, the path and the system's reason.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv::io {

class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

// Whole content of a file; nullopt when it does not exist. Other failures
// (a folder, no permission, a read error) throw. A file larger than
// `maxSize` bytes is refused before anything is read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path,
                                                  size_t maxSize = SIZE_MAX);

// Creates or truncates `path`, writes all of `data`, flushes it to disk
// (fsync) and closes it. Throws on any failure; a failed write may leave a
// partial file behind.
void WriteFileDurable(const std::string& path, std::span<const uint8_t> data);

// Flushes a folder's entries (created, renamed, deleted files) to disk.
void SyncFolder(const std::string& folder);

// Deletes a file; a missing file is not an error.
void RemoveFile(const std::string& path);

// Renames `from` to `to`, atomically replacing `to` when it exists.
void MoveFile(const std::string& from, const std::string& to);

// Creates a folder and its missing parents; an existing folder is fine.
void MakeFolders(const std::string& path);

// Names (not paths) of the regular files in a folder, sorted.
std::vector<std::string> ListFiles(const std::string& folder);

// The folder part of a path ("." when it has none), and the name part.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

}  // namespace qv::io
