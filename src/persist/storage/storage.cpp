#include "persist/storage/storage.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "persist/storage/auto_reset_event.h"
#include "persist/storage/save_folder.h"
#include "platform/core/log.h"
#include "platform/io/files.h"

namespace qv {
namespace {

struct State {
    ByteStream bsForSave{Storage::kSaveBufferSize};
    std::atomic<Storage::fobj*> waitForSave{nullptr};
    AutoResetEvent sign;
    std::atomic<bool> threadOpen{false};
    std::vector<Storage::fobj*> objs;
    std::function<void()> digestNotice;
};

// Lives until the process ends: the save thread may still be using it while
// static destructors run at exit.
State& S() {
    static State* s = new State;
    return *s;
}

std::string Backup(const std::string& path) {
    return path + ".bk";
}

// Save thread: writes one sealed payload to `path`.
void SaveOne(const std::string& path, ByteStream& bs) {
    // Everything that can fail without touching the disk happens first.
    savefile::SealBody(bs);
    std::vector<uint8_t> file = savefile::EncodeFile(bs.written());

    const std::string bk = Backup(path);
    const std::string folder = io::FolderOf(path);
    Storage::CheckFileErr(path);
    Storage::FileSafeMove(path, bk);
    Storage::FileSafeDel(path);
    // The new file and its folder entry reach the disk before the backup is
    // dropped, so a power cut never leaves a truncated file as the only copy.
    io::WriteFileDurable(path, file);
    io::SyncFolder(folder);
    Storage::FileSafeDel(bk);
    io::SyncFolder(folder);
}

void SaveThreadMain() {
    State& s = S();
    for (;;) {
        s.sign.Wait();
        Storage::fobj* rec = s.waitForSave.load();
        if (!rec) continue;
        try {
            SaveOne(rec->fpath, s.bsForSave);
        } catch (const std::exception& e) {
            log::Error("save of " + rec->fpath + " failed: " + e.what());
        }
        s.waitForSave.store(nullptr);
    }
}

}  // namespace

void Storage::FileSafeDel(const std::string& path) {
    if (io::FileExists(path)) io::RemoveFile(path);
}

void Storage::FileSafeMove(const std::string& from, const std::string& to) {
    if (!io::FileExists(from)) return;
    io::MoveFile(from, to);  // replaces `to` in one step
}

void Storage::CheckFileErr(const std::string& path) {
    FileSafeMove(Backup(path), path);
}

std::optional<ByteStream> Storage::Read(const std::string& fpath) {
    // Restore first: after a crash between moving the file to its backup and
    // writing the new one, only the backup exists.
    CheckFileErr(fpath);
    std::optional<std::vector<uint8_t>> bytes = io::ReadWholeFile(fpath);
    if (!bytes) return std::nullopt;
    savefile::Inspection in = savefile::Inspect(*bytes);
    if (!in.digestOk) {
        if (S().digestNotice) S().digestNotice();
        throw StorageError(savefile::kErrDigest);
    }
    const auto len = int32_t(in.payloadSize);
    return ByteStream(std::move(in.body), len);
}

void Storage::OpenSaveThread() {
    State& s = S();
    bool expected = false;
    if (!s.threadOpen.compare_exchange_strong(expected, true)) return;
    std::thread(SaveThreadMain).detach();
}

bool Storage::SaveThreadOpen() {
    return S().threadOpen.load();
}

void Storage::ForgetSaveThreadAfterFork() {
    State& s = S();
    s.threadOpen.store(false);
    s.waitForSave.store(nullptr);
    s.sign.Reset();
}

void Storage::Step() {
    State& s = S();
    if (s.waitForSave.load()) return;
    for (fobj* rec : s.objs) {
        if (!rec->isdirty.load()) continue;
        s.bsForSave.clearData();
        rec->isdirty.store(false);
        try {
            rec->writeto(s.bsForSave);
        } catch (const std::exception& e) {
            // Not saved again until its next change; the file keeps the last state.
            log::Error("serializing " + rec->fpath + " failed: " + e.what());
            return;
        }
        s.waitForSave.store(rec);
        s.sign.Set();
        return;
    }
}

bool Storage::Saving() {
    return S().waitForSave.load() != nullptr;
}

void Storage::WaitUntilIdle() {
    // Without a save thread nobody would ever clear a hand-over.
    if (!SaveThreadOpen()) {
        S().waitForSave.store(nullptr);
        return;
    }
    while (Saving()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Storage::DeleteLocalArchives() {
    WaitUntilIdle();
    // No record may be written back over the deleted files: every record
    // forgets its pending change and ignores later ones.
    for (fobj* rec : S().objs) {
        rec->ignoredirty = true;
        rec->isdirty.store(false);
    }
    for (const char* name : kProfileFiles) FileSafeDel(SaveFolder() + name);
}

const std::vector<Storage::fobj*>& Storage::objs() {
    return S().objs;
}

void Storage::SetDigestErrorNotice(std::function<void()> notice) {
    S().digestNotice = std::move(notice);
}

void Storage::Register(fobj* r) {
    S().objs.push_back(r);
}

void Storage::Unregister(fobj* r) {
    auto& v = S().objs;
    v.erase(std::remove(v.begin(), v.end(), r), v.end());
    if (S().waitForSave.load() != r) return;
    if (!SaveThreadOpen()) {
        S().waitForSave.store(nullptr);
        return;
    }
    while (S().waitForSave.load() == r) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

Storage::fobj::fobj(const std::string& fileName) : fpath(SaveFolder() + fileName) {
    Storage::Register(this);
}

Storage::fobj::~fobj() {
    Storage::Unregister(this);
}

void Storage::fobj::ondirty() {
    if (!ignoredirty) isdirty.store(true);
}

bool Storage::fobj::load() {
    std::optional<ByteStream> s = Storage::Read(fpath);
    if (!s) return false;
    readfrom(*s);
    return true;
}

}  // namespace qv
