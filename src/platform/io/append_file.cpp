/*
 * Writes through the descriptor without a buffer of its own, so when Append returns normally the
 * system has every byte; a failure throws, possibly after part of the data went out.
 */
#include "platform/io/append_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/io/files.h"

namespace qv::io {

AppendFile::AppendFile(std::string path) : path_(std::move(path)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw FileError("cannot create '" + path_ + "': " + std::strerror(errno));
}

AppendFile::~AppendFile() {
    if (fd_ >= 0) ::close(fd_);
}

void AppendFile::Append(std::span<const uint8_t> data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError("cannot write '" + path_ + "': " + std::strerror(errno));
        }
        // write may take fewer bytes than asked; the loop sends the rest.
        done += size_t(n);
    }
}

}  // namespace qv::io
