#include "platform/io/memory_file_system.h"

#include <cerrno>
#include <cstring>

namespace qv::io {
namespace {

[[noreturn]] void Fail(const char* what, const std::string& path, int err) {
    throw FileError(std::string(what) + " '" + path + "': " + std::strerror(err));
}

// One spelling per place: no doubled or trailing '/', "." for nothing.
std::string Normal(const std::string& path) {
    if (!path.empty() && path.find("//") == std::string::npos &&
        (path.size() == 1 || path.back() != '/'))
        return path;
    std::string out;
    out.reserve(path.size());
    for (char c : path)
        if (c != '/' || out.empty() || out.back() != '/') out += c;
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    return out.empty() ? "." : out;
}

bool Inside(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (folder == "/" || path[folder.size()] == '/');
}

}  // namespace

MemoryFileSystem::MemoryFileSystem() : folders_{"/", "."} {}

int MemoryFileSystem::ParentError(const std::string& path) const {
    for (std::string up = FolderOf(path);; up = FolderOf(up)) {
        if (folders_.count(up)) return up == FolderOf(path) ? 0 : ENOENT;
        if (files_.count(up)) return ENOTDIR;
        if (up == "/" || up == ".") return ENOENT;
    }
}

bool MemoryFileSystem::FileExists(const std::string& path) {
    std::lock_guard<std::mutex> g(lock_);
    return files_.count(Normal(path)) != 0;
}

bool MemoryFileSystem::FolderExists(const std::string& path) {
    std::lock_guard<std::mutex> g(lock_);
    return folders_.count(Normal(path)) != 0;
}

std::optional<std::vector<uint8_t>> MemoryFileSystem::ReadWholeFile(const std::string& path,
                                                                    size_t maxSize) {
    std::lock_guard<std::mutex> g(lock_);
    const std::string p = Normal(path);
    if (folders_.count(p)) throw FileError("not a file '" + path + "'");
    auto it = files_.find(p);
    if (it == files_.end()) {
        if (ParentError(p) == ENOTDIR) Fail("cannot open", path, ENOTDIR);
        return std::nullopt;
    }
    if (it->second.size() > maxSize)
        throw FileError("file too large '" + path + "': " + std::to_string(it->second.size()) +
                        " bytes, at most " + std::to_string(maxSize) + " expected");
    return it->second;
}

void MemoryFileSystem::WriteFileDurable(const std::string& path, std::span<const uint8_t> data) {
    std::lock_guard<std::mutex> g(lock_);
    const std::string p = Normal(path);
    if (folders_.count(p)) Fail("cannot create", path, EISDIR);
    if (int err = ParentError(p)) Fail("cannot create", path, err);
    files_[p].assign(data.begin(), data.end());
}

void MemoryFileSystem::SyncFolder(const std::string& folder) {
    std::lock_guard<std::mutex> g(lock_);
    const std::string p = Normal(folder);
    if (folders_.count(p)) return;
    Fail("cannot open folder", folder, files_.count(p) ? ENOTDIR : ENOENT);
}

void MemoryFileSystem::RemoveFile(const std::string& path) {
    std::lock_guard<std::mutex> g(lock_);
    const std::string p = Normal(path);
    if (folders_.count(p)) Fail("cannot delete", path, EISDIR);
    if (files_.erase(p)) return;
    if (ParentError(p) == ENOTDIR) Fail("cannot delete", path, ENOTDIR);
}

void MemoryFileSystem::MoveFile(const std::string& from, const std::string& to) {
    std::lock_guard<std::mutex> g(lock_);
    const std::string f = Normal(from), t = Normal(to);
    const auto fail = [&](int err) { Fail("cannot move", from + "' to '" + to, err); };
    const bool file = files_.count(f) != 0, folder = folders_.count(f) != 0;
    if (!file && !folder) fail(ParentError(f) == ENOTDIR ? ENOTDIR : ENOENT);
    if (int err = ParentError(t)) fail(err);
    if (f == t) return;
    if (file) {
        if (folders_.count(t)) fail(EISDIR);
        auto node = files_.extract(f);
        node.key() = t;
        files_.erase(t);
        files_.insert(std::move(node));
        return;
    }
    if (files_.count(t)) fail(ENOTDIR);
    if (Inside(t, f)) fail(EINVAL);
    MoveFolder(f, t);
}

void MemoryFileSystem::MoveFolder(const std::string& from, const std::string& to) {
    if (folders_.count(to)) {
        for (const auto& [p, bytes] : files_)
            if (Inside(p, to)) Fail("cannot move", from + "' to '" + to, ENOTEMPTY);
        for (const std::string& p : folders_)
            if (Inside(p, to)) Fail("cannot move", from + "' to '" + to, ENOTEMPTY);
    }
    const auto moved = [&](const std::string& p) { return to + p.substr(from.size()); };
    std::map<std::string, std::vector<uint8_t>> files;
    for (auto& [p, bytes] : files_) files[Inside(p, from) ? moved(p) : p] = std::move(bytes);
    std::set<std::string> folders;
    for (const std::string& p : folders_)
        folders.insert(p == from || Inside(p, from) ? moved(p) : p);
    files_ = std::move(files);
    folders_ = std::move(folders);
}

void MemoryFileSystem::MakeFolders(const std::string& path) {
    if (path.empty()) return;
    std::lock_guard<std::mutex> g(lock_);
    // Each prefix in turn, as mkdir would meet them.
    for (size_t pos = 0; pos != std::string::npos;) {
        const size_t next = path.find('/', pos + 1);
        const std::string cur = path.substr(0, next);
        pos = next;
        if (cur.empty() || cur == "/") continue;
        const std::string p = Normal(cur);
        if (folders_.count(p) || files_.count(p)) continue;  // EEXIST
        if (int err = ParentError(p)) Fail("cannot create folder", cur, err);
        folders_.insert(p);
    }
    if (!folders_.count(Normal(path))) throw FileError("not a folder '" + path + "'");
}

}  // namespace qv::io
