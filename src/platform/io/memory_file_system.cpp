/*
 * Keeps a file tree in two sorted containers, one from path to bytes and one of folder paths, with
 * each path reduced to one spelling before it is looked up. Public calls take the lock, then check
 * for the folder above and for an entry of the wrong kind before they change anything. A refused
 * call therefore leaves the tree as it was, except that MakeFolders keeps the folders it made
 * before it failed.
 */
#include "platform/io/memory_file_system.h"

#include <cerrno>
#include <cstring>

namespace qv::io {
namespace {

[[noreturn]] void Fail(const char* what, const std::string& path, int err) {
    throw FileError(std::string(what) + " '" + path + "': " + std::strerror(err));
}

// One spelling per place: no doubled or trailing '/', "." for nothing. A
// path already spelt so is its own spelling (no copy); another is spelt in
// `buf`.
std::string_view Normal(const std::string& path, std::string& buf) {
    // The result points into path or buf, so both must outlive it.
    if (!path.empty() && path.find("//") == std::string::npos &&
        (path.size() == 1 || path.back() != '/'))
        return path;
    // "a//b/" becomes "a/b" and "//" becomes "/"; "." and ".." parts are left as they are.
    buf.clear();
    for (char c : path)
        if (c != '/' || buf.empty() || buf.back() != '/') buf += c;
    if (buf.size() > 1 && buf.back() == '/') buf.pop_back();
    if (buf.empty()) buf = ".";
    return buf;
}

// The folder part of a spelt path, as FolderOf has it.
std::string_view Up(std::string_view path) {
    const size_t p = path.find_last_of('/');
    if (p == std::string_view::npos) return ".";
    if (p == 0) return "/";
    return path.substr(0, p);
}

// The character after the prefix must be a slash, so /ab is not inside /a; a folder is not inside
// itself.
bool Inside(std::string_view path, std::string_view folder) {
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
           (folder == "/" || path[folder.size()] == '/');
}

}  // namespace

// The two roots must exist from the start: they are the parents of names such as /a and a, and
// ParentError ends its walk at them.
MemoryFileSystem::MemoryFileSystem() : folders_{"/", "."} {}

// The nearest entry above decides. With folder /a and file /a/f, the path /a/f/x/y gives ENOTDIR,
// while /a/m/x gives ENOENT because /a/m is missing.
int MemoryFileSystem::ParentError(std::string_view path) const {
    const std::string_view parent = Up(path);
    for (std::string_view up = parent;; up = Up(up)) {
        if (folders_.count(up)) return up == parent ? 0 : ENOENT;
        if (files_.count(up)) return ENOTDIR;
        if (up == "/" || up == ".") return ENOENT;
    }
}

bool MemoryFileSystem::FileExists(const std::string& path) {
    std::string buf;
    std::lock_guard<std::mutex> g(lock_);
    return files_.count(Normal(path, buf)) != 0;
}

bool MemoryFileSystem::FolderExists(const std::string& path) {
    std::string buf;
    std::lock_guard<std::mutex> g(lock_);
    return folders_.count(Normal(path, buf)) != 0;
}

std::optional<std::vector<uint8_t>> MemoryFileSystem::ReadWholeFile(const std::string& path,
                                                                    size_t maxSize) {
    std::string buf;
    std::lock_guard<std::mutex> g(lock_);
    const std::string_view p = Normal(path, buf);
    if (folders_.count(p)) throw FileError("not a file '" + path + "'");
    auto it = files_.find(p);
    if (it == files_.end()) {
        // A missing file or folder gives nullopt, but a file in the place of a folder is an error.
        if (ParentError(p) == ENOTDIR) Fail("cannot open", path, ENOTDIR);
        return std::nullopt;
    }
    if (it->second.size() > maxSize)
        throw FileError("file too large '" + path + "': " + std::to_string(it->second.size()) +
                        " bytes, at most " + std::to_string(maxSize) + " expected");
    return it->second;
}

void MemoryFileSystem::WriteFileDurable(const std::string& path, std::span<const uint8_t> data) {
    std::string buf;
    std::lock_guard<std::mutex> g(lock_);
    const std::string_view p = Normal(path, buf);
    if (folders_.count(p)) Fail("cannot create", path, EISDIR);
    if (int err = ParentError(p)) Fail("cannot create", path, err);
    auto it = files_.find(p);
    if (it == files_.end()) it = files_.emplace(std::string(p), std::vector<uint8_t>{}).first;
    it->second.assign(data.begin(), data.end());
}

void MemoryFileSystem::SyncFolder(const std::string& folder) {
    std::string buf;
    std::lock_guard<std::mutex> g(lock_);
    const std::string_view p = Normal(folder, buf);
    if (folders_.count(p)) return;
    Fail("cannot open folder", folder, files_.count(p) ? ENOTDIR : ENOENT);
}

void MemoryFileSystem::RemoveFile(const std::string& path) {
    std::string buf;
    std::lock_guard<std::mutex> g(lock_);
    const std::string_view p = Normal(path, buf);
    if (folders_.count(p)) Fail("cannot delete", path, EISDIR);
    if (auto it = files_.find(p); it != files_.end()) {
        files_.erase(it);
        return;
    }
    if (ParentError(p) == ENOTDIR) Fail("cannot delete", path, ENOTDIR);
}

void MemoryFileSystem::MoveFile(const std::string& from, const std::string& to) {
    std::string fbuf, tbuf;
    std::lock_guard<std::mutex> g(lock_);
    const std::string_view f = Normal(from, fbuf), t = Normal(to, tbuf);
    const auto fail = [&](int err) { Fail("cannot move", from + "' to '" + to, err); };
    const auto fileAt = files_.find(f);
    const bool file = fileAt != files_.end(), folder = folders_.count(f) != 0;
    if (!file && !folder) fail(ParentError(f) == ENOTDIR ? ENOTDIR : ENOENT);
    if (int err = ParentError(t)) fail(err);
    // Must come before the file branch, which would erase the target, here the source itself, and
    // then use its iterator.
    if (f == t) return;
    if (file) {
        if (folders_.count(t)) fail(EISDIR);
        // A node is not inserted over an existing key, so the old file goes first; fileAt stays
        // valid. The node carries the bytes over without a copy.
        if (auto old = files_.find(t); old != files_.end()) files_.erase(old);
        auto node = files_.extract(fileAt);
        node.key() = std::string(t);
        files_.insert(std::move(node));
        return;
    }
    if (files_.count(t)) fail(ENOTDIR);
    // A folder cannot move below itself, as in /a to /a/b.
    if (Inside(t, f)) fail(EINVAL);
    MoveFolder(std::string(f), std::string(t), from, to);
}

// Runs under the caller's lock and must not take it again.
void MemoryFileSystem::MoveFolder(const std::string& from, const std::string& to,
                                  const std::string& fromAsGiven, const std::string& toAsGiven) {
    // An existing target is accepted only when empty, which is checked before anything moves.
    if (folders_.count(to)) {
        for (const auto& [p, bytes] : files_)
            if (Inside(p, to)) Fail("cannot move", fromAsGiven + "' to '" + toAsGiven, ENOTEMPTY);
        for (const std::string& p : folders_)
            if (Inside(p, to)) Fail("cannot move", fromAsGiven + "' to '" + toAsGiven, ENOTEMPTY);
    }
    // From /a to /b, the path /a/x becomes /b plus /x.
    const auto moved = [&](const std::string& p) { return to + p.substr(from.size()); };
    decltype(files_) files;
    for (auto& [p, bytes] : files_) files[Inside(p, from) ? moved(p) : p] = std::move(bytes);
    decltype(folders_) folders;
    // An empty target folder and the moved one end up as a single entry.
    for (const std::string& p : folders_)
        folders.insert(p == from || Inside(p, from) ? moved(p) : p);
    files_ = std::move(files);
    folders_ = std::move(folders);
}

void MemoryFileSystem::MakeFolders(const std::string& path) {
    if (path.empty()) return;
    std::string buf;
    std::lock_guard<std::mutex> g(lock_);
    // Each prefix in turn, as mkdir would meet them.
    for (size_t pos = 0; pos != std::string::npos;) {
        // For /a/b the rounds see /a and then /a/b.
        const size_t next = path.find('/', pos + 1);
        const std::string cur = path.substr(0, next);
        pos = next;
        if (cur.empty() || cur == "/") continue;
        const std::string_view p = Normal(cur, buf);
        // A file is passed over here too: in the middle of the path the next prefix fails with
        // ENOTDIR, and as the last part it fails the final check.
        if (folders_.count(p) || files_.count(p)) continue;  // EEXIST
        if (int err = ParentError(p)) Fail("cannot create folder", cur, err);
        folders_.emplace(p);
    }
    if (!folders_.count(Normal(path, buf))) throw FileError("not a folder '" + path + "'");
}

}  // namespace qv::io
