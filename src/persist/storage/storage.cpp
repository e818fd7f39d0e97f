#include "persist/storage/storage.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "persist/storage/auto_reset_event.h"
#include "persist/storage/save_folder.h"
#include "platform/core/host.h"
#include "platform/core/log.h"
#include "platform/io/file_sync.h"
#include "platform/io/files.h"

namespace qv {
namespace {

struct State {
    ByteStream bsForSave{Storage::kSaveBufferSize};
    std::atomic<Storage::fobj*> waitForSave{nullptr};
    AutoResetEvent sign;
    std::atomic<bool> threadOpen{false};
    // Set by the save thread once it has started and waits for work.
    std::atomic<bool> threadRunning{false};
    std::vector<Storage::fobj*> objs;
    std::function<void()> digestNotice;
    // Without a save thread the main thread writes each record itself, and a
    // save counts as done once lasting storage has taken it (io::Persist).
    bool inlineSaves = false;
    int persisting = 0;  // Persist calls not yet answered (inline saves)
};

// Lives until the process ends: the save thread may still be using it while
// static destructors run at exit.
State& S() {
    static State* s = new State;
    return *s;
}

std::string Backup(const std::string& path) {
    return Storage::BackupOf(path);
}

// One of a save file and its backup, read and checked.
struct Probe {
    bool there = false;  // something stands at the path
    std::optional<savefile::Inspection> ok;
    std::string error;  // why it does not verify
};

Probe ProbeFile(const std::string& path) {
    Probe p;
    try {
        std::optional<std::vector<uint8_t>> bytes = io::ReadWholeFile(path, savefile::kMaxFile);
        if (!bytes) return p;
        p.there = true;
        savefile::Inspection in = savefile::Inspect(*bytes);
        if (in.digestOk)
            p.ok = std::move(in);
        else
            p.error = savefile::kErrDigest;
    } catch (const std::exception& e) {
        p.there = true;
        p.error = e.what();
    }
    return p;
}

// Save thread: writes one sealed payload to `path`.
void SaveOne(const std::string& path, ByteStream& bs) {
    // Everything that can fail without touching the disk happens first.
    savefile::SealBody(bs);
    std::vector<uint8_t> file = savefile::EncodeFile(bs.written());

    const std::string bk = Backup(path);
    const std::string tmp = Storage::TempOf(path);
    const std::string folder = io::FolderOf(path);
    Storage::CheckFileErr(path);
    // The new state is complete on disk before any name points at it, also
    // for the very first save of a file: a crash or a full disk while it is
    // written leaves the previous state (or no file at all), never a torn one.
    try {
        io::WriteFileDurable(tmp, file);
    } catch (...) {
        try {
            io::RemoveFile(tmp);
        } catch (...) {
        }
        throw;
    }
    Storage::FileSafeMove(path, bk);
    io::MoveFile(tmp, path);
    io::SyncFolder(folder);
    Storage::FileSafeDel(bk);
    io::SyncFolder(folder);
}

// Writes the payload handed over for `path` (save thread, or the main thread
// when saves are inline).
void WriteHandedOver(const std::string& path, ByteStream& bs) {
    try {
        SaveOne(path, bs);
    } catch (const std::exception& e) {
        log::Error("save of " + path + " failed: " + e.what());
    }
}

void SaveThreadMain() {
    State& s = S();
    s.threadRunning.store(true);
    for (;;) {
        s.sign.Wait();
        Storage::fobj* rec = s.waitForSave.load();
        if (!rec) continue;
        WriteHandedOver(rec->fpath, s.bsForSave);
        s.waitForSave.store(nullptr);
    }
}

// Inline saves: the files just written reach lasting storage; until then
// the save is still in progress.
void PersistWritten() {
    State& s = S();
    ++s.persisting;
    io::Persist([](bool ok) {
        if (!ok) log::Error("saves: lasting storage refused the save folder; it is tried again");
        --S().persisting;
    });
}

// Inline saves: serializes and writes one dirty record now. False when none.
bool WriteOneDirtyInline() {
    State& s = S();
    for (Storage::fobj* rec : s.objs) {
        if (!rec->isdirty.load()) continue;
        s.bsForSave.clearData();
        rec->isdirty.store(false);
        try {
            rec->writeto(s.bsForSave);
        } catch (const std::exception& e) {
            log::Error("serializing " + rec->fpath + " failed: " + e.what());
            return true;
        }
        WriteHandedOver(rec->fpath, s.bsForSave);
        return true;
    }
    return false;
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
    const std::string bk = Backup(path);
    if (!io::FileExists(bk)) return;
    Probe b = ProbeFile(bk);
    if (b.ok) {
        FileSafeMove(bk, path);
        return;
    }
    log::Error("backup " + bk + " does not verify (" + b.error + "); it is not restored");
}

std::optional<Storage::Found> Storage::Examine(const std::string& fpath) {
    const std::string bk = Backup(fpath);
    Probe b = ProbeFile(bk);
    if (b.ok) return Found{true, std::move(*b.ok)};
    Probe f = ProbeFile(fpath);
    if (f.ok) {
        if (b.there)
            log::Error("backup " + bk + " does not verify (" + b.error + "); " + fpath +
                       " is read instead");
        return Found{false, std::move(*f.ok)};
    }
    if (!f.there && !b.there) return std::nullopt;
    if (f.there && b.there)
        log::Error("neither " + fpath + " (" + f.error + ") nor its backup (" + b.error +
                   ") verifies; both are left as they are");
    throw StorageError(f.there ? f.error : "backup " + bk + ": " + b.error);
}

std::optional<ByteStream> Storage::Read(const std::string& fpath) {
    std::optional<Found> found;
    try {
        found = Examine(fpath);
    } catch (const StorageError& e) {
        if (std::string_view(e.what()) == savefile::kErrDigest && S().digestNotice)
            S().digestNotice();
        throw;
    }
    if (!found) return std::nullopt;
    // After a crash between moving the file to its backup and writing the
    // new one, the backup holds the last complete state.
    if (found->fromBackup) FileSafeMove(Backup(fpath), fpath);
    const auto len = int32_t(found->in.payloadSize);
    return ByteStream(std::move(found->in.body), len);
}

void Storage::OpenSaveThread() {
    if (!host::HasThreads() || io::PersistIsAsynchronous()) {
        OpenInlineSaves();
        return;
    }
    State& s = S();
    bool expected = false;
    if (!s.threadOpen.compare_exchange_strong(expected, true)) return;
    std::thread(SaveThreadMain).detach();
    // Back only once the thread has started: a thread still starting holds
    // the runtime's locks, and a process forked then (the crash tests do)
    // would inherit them held.
    while (!s.threadRunning.load()) std::this_thread::yield();
}

void Storage::OpenInlineSaves() {
    State& s = S();
    bool expected = false;
    if (!s.threadOpen.compare_exchange_strong(expected, true)) return;
    s.inlineSaves = true;
    s.threadRunning.store(true);
}

void Storage::SaveAllNow() {
    State& s = S();
    if (!SaveThreadOpen()) return;
    if (s.inlineSaves) {
        bool wrote = false;
        while (WriteOneDirtyInline()) wrote = true;
        if (wrote) PersistWritten();
        return;
    }
    for (;;) {
        WaitUntilIdle();
        bool dirty = false;
        for (fobj* rec : s.objs) dirty = dirty || (rec->isdirty.load() && !rec->ignoredirty);
        if (!dirty) return;
        Step();
        if (!Saving()) return;  // nothing could be handed over (a serializing error)
    }
}

bool Storage::SaveThreadOpen() {
    return S().threadOpen.load();
}

void Storage::ForgetSaveThreadAfterFork() {
    State& s = S();
    s.threadOpen.store(false);
    s.threadRunning.store(false);
    s.waitForSave.store(nullptr);
    s.sign.Reset();
}

void Storage::Step() {
    State& s = S();
    if (s.inlineSaves) {
        // One record a frame, each stored before the next is written.
        if (s.persisting > 0) return;
        if (WriteOneDirtyInline()) PersistWritten();
        return;
    }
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
    return S().waitForSave.load() != nullptr || S().persisting > 0;
}

void Storage::WaitUntilIdle() {
    // Inline saves are written before Step returns; what lasting storage has
    // not taken yet arrives between frames, which cannot be waited for here.
    if (S().inlineSaves) return;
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
    // The backups and half-written files go too: a backup left by an
    // interrupted save would bring the deleted profile back at the next start.
    for (const char* name : kProfileFiles)
        for (const char* suffix : {"", ".bk", ".tmp"}) FileSafeDel(SaveFolder() + name + suffix);
    if (S().inlineSaves) PersistWritten();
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
