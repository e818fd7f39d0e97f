#include "persist/storage/storage.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "persist/storage/auto_reset_event.h"
#include "persist/storage/save_folder.h"
#include "platform/core/host.h"
#include "platform/core/log.h"
#include "platform/io/file_sync.h"
#include "platform/io/file_system.h"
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
    std::function<void(const std::string&)> failureNotice;
    // Written by the save thread before it clears waitForSave.
    std::atomic<bool> failed{false};
    std::string failure;
    // Main thread: the record last handed over, until its result is seen;
    // whether the saves are failing (reported once per run of failures).
    Storage::fobj* handed = nullptr;
    bool failing = false;
    // Without a save thread the main thread writes each record itself, and a
    // save counts as done once lasting storage has taken it (io::Persist).
    bool inlineSaves = false;
    int persisting = 0;  // Persist calls not yet answered (inline saves)
    // Where the save files are: the disk unless UseFiles said otherwise.
    std::atomic<io::FileSystem*> files{&io::Disk()};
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
        std::optional<std::vector<uint8_t>> bytes =
            Storage::Files().ReadWholeFile(path, savefile::kMaxFile);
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
        Storage::Files().WriteFileDurable(tmp, file);
    } catch (...) {
        try {
            Storage::Files().RemoveFile(tmp);
        } catch (...) {
        }
        throw;
    }
    Storage::FileSafeMove(path, bk);
    Storage::Files().MoveFile(tmp, path);
    Storage::Files().SyncFolder(folder);
    Storage::FileSafeDel(bk);
    Storage::Files().SyncFolder(folder);
}

// Writes the payload handed over for `path` (save thread, or the main thread
// when saves are inline). False when it failed; the reason is kept for the
// main thread to report.
bool WriteHandedOver(const std::string& path, ByteStream& bs) {
    try {
        SaveOne(path, bs);
        return true;
    } catch (const std::exception& e) {
        S().failure = path + ": " + e.what();
        return false;
    }
}

// The result of the save handed over last, once it is written: a failed
// record is dirty again, and the failure is reported (main thread).
void TakeResult(State& s) {
    Storage::fobj* rec = s.handed;
    if (!rec) return;
    s.handed = nullptr;
    if (!s.failed.load()) {
        if (s.failing) log::Info("saves succeed again: " + rec->fpath);
        s.failing = false;
        return;
    }
    if (!rec->ignoredirty) rec->isdirty.store(true);  // written again at the next step
    if (s.failing) return;
    s.failing = true;
    log::Error("save of " + s.failure + " failed; it is tried again");
    if (s.failureNotice) s.failureNotice(s.failure);
}

// The record to save now: the first dirty one, or a dirty record it must
// follow (and so on); none when nothing is dirty.
Storage::fobj* Next(State& s) {
    Storage::fobj* pick = nullptr;
    for (Storage::fobj* rec : s.objs)
        if (rec->isdirty.load()) {
            pick = rec;
            break;
        }
    for (size_t hops = 0; pick && hops < s.objs.size(); ++hops) {
        std::vector<Storage::fobj*>& first = Storage::FollowedBy(*pick);
        // Records that follow nothing unsaved any more forget it.
        std::erase_if(first, [](Storage::fobj* r) { return !r->isdirty.load(); });
        if (first.empty()) break;
        pick = first.front();
    }
    return pick;
}

void SaveThreadMain() {
    State& s = S();
    s.threadRunning.store(true);
    for (;;) {
        s.sign.Wait();
        Storage::fobj* rec = s.waitForSave.load();
        if (!rec) continue;
        const bool ok = WriteHandedOver(rec->fpath, s.bsForSave);
        s.failed.store(!ok);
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

// Inline saves: serializes and writes one dirty record now. False when none
// was written (nothing dirty, or the save failed: it stays dirty).
// Takes the mark of the next record due and serializes it into the shared
// buffer. None when nothing is due. A record that does not serialize is
// reported and `unserializable` set: it is not saved again until its next
// change, and its file keeps the last state.
Storage::fobj* SerializeNext(State& s, bool& unserializable) {
    unserializable = false;
    Storage::fobj* rec = Next(s);
    if (!rec) return nullptr;
    s.bsForSave.clearData();
    rec->isdirty.store(false);
    try {
        rec->writeto(s.bsForSave);
    } catch (const std::exception& e) {
        log::Error("serializing " + rec->fpath + " failed: " + e.what());
        unserializable = true;
    }
    return rec;
}

bool WriteOneDirtyInline() {
    State& s = S();
    bool unserializable = false;
    Storage::fobj* rec = SerializeNext(s, unserializable);
    if (!rec) return false;
    if (unserializable) return true;
    s.handed = rec;
    s.failed.store(!WriteHandedOver(rec->fpath, s.bsForSave));
    const bool ok = !s.failed.load();
    TakeResult(s);
    return ok;
}

}  // namespace

io::FileSystem& Storage::Files() {
    return *S().files.load();
}

void Storage::UseFiles(io::FileSystem& files) {
    S().files.store(&files);
}

void Storage::FileSafeDel(const std::string& path) {
    if (Storage::Files().FileExists(path)) Storage::Files().RemoveFile(path);
}

void Storage::FileSafeMove(const std::string& from, const std::string& to) {
    if (!Storage::Files().FileExists(from)) return;
    Storage::Files().MoveFile(from, to);  // replaces `to` in one step
}

void Storage::CheckFileErr(const std::string& path) {
    const std::string bk = Backup(path);
    if (!Storage::Files().FileExists(bk)) return;
    if (ProbeFile(path).ok) return;  // the whole, newer state: the backup is replaced next
    Probe b = ProbeFile(bk);
    if (b.ok) {
        FileSafeMove(bk, path);
        return;
    }
    log::Error("backup " + bk + " does not verify (" + b.error + "); it is not restored");
}

std::optional<Storage::Found> Storage::Examine(const std::string& fpath) {
    const std::string bk = Backup(fpath);
    Probe f = ProbeFile(fpath);
    if (f.ok) return Found{false, std::move(*f.ok)};
    Probe b = ProbeFile(bk);
    if (b.ok) return Found{true, std::move(*b.ok)};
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
        while (WriteOneDirtyInline()) wrote = true;  // ends at a failed save
        if (wrote) PersistWritten();
        return;
    }
    Flush();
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
    s.handed = nullptr;
    s.failed.store(false);
    s.failing = false;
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
    TakeResult(s);
    bool unserializable = false;
    fobj* rec = SerializeNext(s, unserializable);
    if (!rec || unserializable) return;
    s.handed = rec;
    s.waitForSave.store(rec);
    s.sign.Set();
}

bool Storage::Flush() {
    State& s = S();
    if (!SaveThreadOpen()) return !Unsaved();
    if (s.inlineSaves) {
        SaveAllNow();
        return !Unsaved();
    }
    WaitUntilIdle();
    TakeResult(s);
    // Each step hands over one record; a record that fails to serialize is
    // no longer dirty, and a failed save ends the flush, so this ends.
    for (;;) {
        bool dirty = false;
        for (const fobj* r : s.objs) dirty = dirty || r->isdirty.load();
        if (!dirty) break;
        Step();
        // Nothing handed over (a record that failed to serialize, or one
        // waiting for another). Not Saving(): the thread may already be done.
        if (!s.handed) break;
        WaitUntilIdle();
        const bool failed = s.failed.load();
        TakeResult(s);
        if (failed) break;
    }
    return !Unsaved();
}

bool Storage::Unsaved() {
    State& s = S();
    if (s.waitForSave.load() || s.failing || (s.handed && s.failed.load())) return true;
    for (const fobj* r : s.objs)
        if (r->isdirty.load()) return true;
    return false;
}

void Storage::SetSaveFailureNotice(std::function<void(const std::string&)> notice) {
    S().failureNotice = std::move(notice);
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
    for (fobj* o : v) std::erase(o->after_, r);
    if (S().waitForSave.load() == r) {
        if (!SaveThreadOpen())
            S().waitForSave.store(nullptr);
        else
            while (S().waitForSave.load() == r)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (S().handed == r) S().handed = nullptr;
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

std::vector<Storage::fobj*>& Storage::FollowedBy(fobj& r) {
    return r.after_;
}

void Storage::fobj::SaveAfter(fobj& first) {
    if (&first == this) return;
    if (std::find(after_.begin(), after_.end(), &first) == after_.end()) after_.push_back(&first);
}

bool Storage::fobj::load() {
    std::optional<ByteStream> s = Storage::Read(fpath);
    if (!s) return false;
    readfrom(*s);
    return true;
}

}  // namespace qv
