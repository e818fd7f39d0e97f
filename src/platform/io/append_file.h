#pragma once
// A file written as a run goes (a replay being recorded): opened once,
// created or emptied, and every Append handed to the system at once, so a
// crash or a kill of the process keeps everything appended before it. It is
// not flushed to the disk (a power cut may lose the tail).
// Lifetime: the owner holds it; the destructor closes the file.
// Threading: one thread at a time (the browser build has only one).
// Errors: opening and writing throw FileError with the path and the reason.
#include <cstdint>
#include <span>
#include <string>

namespace qv::io {

class AppendFile {
  public:
    explicit AppendFile(std::string path);
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    void Append(std::span<const uint8_t> data);
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace qv::io
