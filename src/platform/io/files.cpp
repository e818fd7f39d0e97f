/*
 * Wraps POSIX file calls so that callers see FileError exceptions instead of errno. Descriptors
 * opened here sit in an Fd, which closes them when an exception leaves the function. Durability
 * comes in two parts: WriteFileDurable flushes a file's content, while SyncFolder flushes the
 * folder entry that names it, so a new or renamed file needs both, with SyncFolder last.
 */
#include "platform/io/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qv::io {
namespace {

// Takes the error code as an argument because building the message could change errno.
[[noreturn]] void Fail(const char* what, const std::string& path, int err) {
    throw FileError(std::string(what) + " '" + path + "': " + std::strerror(err));
}

// Closes a descriptor on every path out of a scope.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

// Follows symbolic links, and gives false for any stat failure, not just a missing file.
bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t maxSize) {
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail("cannot open", path, errno);
    }
    struct stat st {};
    // Asks the open descriptor rather than the path, so the checks and the reads concern the same
    // file even if the path is replaced meanwhile.
    if (::fstat(f.fd, &st) != 0) Fail("cannot stat", path, errno);
    if (!S_ISREG(st.st_mode)) throw FileError("not a file '" + path + "'");
    auto tooLarge = [&](uint64_t size) {
        throw FileError("file too large '" + path + "': " + std::to_string(size) +
                        " bytes, at most " + std::to_string(maxSize) + " expected");
    };
    if (uint64_t(st.st_size) > maxSize) tooLarge(uint64_t(st.st_size));
    std::vector<uint8_t> out;
    // The size is only a hint for the allocation; the loop reads until end of file, so a file that
    // shrank or grew still comes out right.
    out.reserve(size_t(st.st_size));
    uint8_t chunk[65536];
    for (;;) {
        ssize_t n = ::read(f.fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot read", path, errno);
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (out.size() + size_t(n) > maxSize) tooLarge(out.size() + size_t(n));
        out.insert(out.end(), chunk, chunk + n);
    }
    return out;
}

void WriteFileDurable(const std::string& path, std::span<const uint8_t> data) {
    Fd f{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (f.fd < 0) Fail("cannot create", path, errno);
    size_t done = 0;
    while (done < data.size()) {
        // write may take fewer bytes than offered: if 4 of 10 are taken, the next call starts at
        // byte 4 with 6 left.
        ssize_t n = ::write(f.fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write", path, errno);
        }
        done += size_t(n);
    }
    if (::fsync(f.fd) != 0) Fail("cannot flush", path, errno);
    int fd = f.fd;
    // Given up before the explicit close, so the destructor does not close the same number twice.
    // Closing by hand is what lets a close error be reported.
    f.fd = -1;
    if (::close(fd) != 0) Fail("cannot close", path, errno);
}

void SyncFolder(const std::string& folder) {
    Fd f{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (f.fd < 0) Fail("cannot open folder", folder, errno);
    // Some file systems refuse fsync on folders; their entries are then
    // already as durable as they get.
    if (::fsync(f.fd) != 0 && errno != EINVAL && errno != EROFS)
        Fail("cannot flush", folder, errno);
}

void RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("cannot delete", path, errno);
}

void MoveFile(const std::string& from, const std::string& to) {
    // Fail adds the outer quotes, so the message reads: cannot move 'a' to 'b'. rename does not
    // work across file systems.
    if (::rename(from.c_str(), to.c_str()) != 0) Fail("cannot move", from + "' to '" + to, errno);
}

void MakeFolders(const std::string& path) {
    if (path.empty()) return;
    std::string cur;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips a leading slash: "/a/b" gives "/a", then "/a/b".
        size_t next = path.find('/', pos + 1);
        cur = path.substr(0, next);
        pos = next;
        if (cur.empty() || cur == "/") continue;
        if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST)
            Fail("cannot create folder", cur, errno);
    }
    // mkdir reports EEXIST for a plain file too, so only this check proves that the path ended up
    // as a folder.
    if (!FolderExists(path)) throw FileError("not a folder '" + path + "'");
}

std::vector<std::string> ListFiles(const std::string& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) Fail("cannot open folder", folder, errno);
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        std::string full = folder + (folder.ends_with('/') ? "" : "/") + n;
        if (FileExists(full)) names.push_back(std::move(n));
    }
    ::closedir(d);
    // readdir gives no fixed order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string FolderOf(const std::string& path) {
    size_t p = path.find_last_of('/');
    if (p == std::string::npos) return ".";
    // For "/x" the part before the slash is empty, but the folder is the root.
    if (p == 0) return "/";
    return path.substr(0, p);
}

std::string NameOf(const std::string& path) {
    size_t p = path.find_last_of('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

}  // namespace qv::io
