#pragma once
// Save storage: file records, the per-frame storage step and the save thread.
//
// Every file record (Storage::fobj) owns one save file in the save folder.
// Records mark themselves dirty on change; once per frame Step() serializes
// the first dirty record (in construction order, but after the records it
// was told to follow, see fobj::SaveAfter) into the one shared 2 MiB buffer
// and hands it to the save thread, which seals it with a salted MD5,
// compresses large bodies, writes the new file under a temporary name in
// the folder, flushes it and renames it over the old one (which stays as the
// backup until then), so that an interrupted save, the first one included,
// never loses the previous state. A save that fails (full disk, I/O error,
// a folder in the way) leaves its record dirty: the next step writes it
// again, and the failure is reported once per run of failures.
//
// Threading: two threads. The main thread constructs records, runs Step(),
// reads save files and deletes them. The save thread only touches the shared
// buffer and the file of the record published in `waitForSave`, and only
// while it is published. The hand-over is that atomic pointer (sequentially
// consistent) plus an auto-reset event; no lock is ever taken. The main thread
// never waits on file I/O while saving.
//
// Lifetime: records live for the whole run in the game (tests destroy theirs;
// a record's destructor waits until it is no longer being saved). The save
// thread, once opened, runs until the process ends.
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "persist/storage/save_file.h"
#include "shell/bytestream/byte_stream.h"

namespace qv::io {
class FileSystem;
}

namespace qv {

class Storage {
  public:
    class fobj;

    static constexpr int32_t kSaveBufferSize = 2097152;
    // The three profile files that logout deletes (the chapter-entry record stays).
    static constexpr const char* kProfileFiles[] = {"quivra_ssd.bin", "quivra_bg.bin",
                                                    "quivra_lprg.bin"};

    // A stream over the verified payload of a save file (capacity = payload
    // length), or none when neither the file nor a backup of it exists. A
    // backup left by an interrupted save is restored first when it is what
    // Examine picks. Throws StorageError on a malformed, oversized or
    // unreadable file or a digest mismatch.
    static std::optional<ByteStream> Read(const std::string& fpath);

    // What a load of `fpath` would use, changing nothing. The file wins
    // whenever it verifies: it is only ever written whole through a
    // temporary file and a rename, so a backup beside it is the older state
    // an interrupted save left. A backup ("X.bk") that verifies is restored
    // and read only when the file is missing or fails its check. A backup
    // that does not verify is left for the next save to replace. When neither verifies,
    // the file's error (or the lone backup's) is thrown and both stay as they
    // are. None when neither exists. Files larger than any save can be
    // (savefile::kMaxFile) are refused before they are read.
    struct Found {
        bool fromBackup = false;
        savefile::Inspection in;
    };
    static std::optional<Found> Examine(const std::string& fpath);

    // The temporary file a save writes before it renames it over `fpath`.
    static std::string TempOf(const std::string& fpath) { return fpath + ".tmp"; }
    static std::string BackupOf(const std::string& fpath) { return fpath + ".bk"; }

    // Starts the save thread (once per process; later calls do nothing).
    // The caller also adds a StorageStep component to the root object so
    // that Step() runs each frame.
    // Where the host has no threads, or its files reach lasting storage only
    // asynchronously (the browser), it opens inline saves instead.
    static void OpenSaveThread();
    // Inline saves: Step() writes the record on the main thread, and the save
    // stays in progress (Saving()) until io::Persist reports it stored.
    static void OpenInlineSaves();
    static bool SaveThreadOpen();
    // Writes every pending change now (the app is paused or its page hidden,
    // and may be killed next): with a save thread it waits for each; inline,
    // all are written and stored together.
    static void SaveAllNow();

    // The per-frame step (main thread): if no save is in progress, serializes
    // the first dirty record into the shared buffer and hands it over.
    static void Step();

    // True while a record is handed to the save thread (inline: until
    // lasting storage has taken it).
    static bool Saving();
    // Writes every dirty record now, one after another; stops at the first
    // save that fails (its record stays dirty). True when nothing is left
    // unsaved.
    static bool Flush();
    // True when a record has changes not on disk, or the last save failed.
    static bool Unsaved();
    // Shown when a save fails after the saves before it succeeded (the
    // error tip); `what` names the file and the error.
    static void SetSaveFailureNotice(std::function<void(const std::string& what)> notice);
    // Waits (polling every millisecond) until no save is in progress.
    static void WaitUntilIdle();

    // Logout: waits for a save in progress, stops every record from saving
    // again (pending changes are dropped and later ones ignored, so the
    // storage step writes nothing more), then deletes the profile files.
    static void DeleteLocalArchives();

    // Every file record, in construction order (main thread).
    static const std::vector<fobj*>& objs();

    // Shown before the digest error is raised (the localized read-error tip).
    static void SetDigestErrorNotice(std::function<void()> notice);

    // For a child process made by fork(): it has no save thread, so forget
    // the parent's before calling OpenSaveThread() there. The parent must not
    // have been saving at the fork.
    static void ForgetSaveThreadAfterFork();

    // File helpers. FileSafeDel deletes when the file exists; FileSafeMove
    // does nothing when `from` is missing, else replaces `to` with it;
    // CheckFileErr restores `path`.bk over `path` when that backup verifies
    // (a damaged backup is left alone and reported in the log).
    static void FileSafeDel(const std::string& path);
    static void FileSafeMove(const std::string& from, const std::string& to);
    static void CheckFileErr(const std::string& path);

    // The file system the save files are read from and written to: the
    // disk, unless a fuzz target or a test put an in-memory one in its place
    // (main thread, before any record is loaded or saved; it must outlive
    // every save).
    static io::FileSystem& Files();
    static void UseFiles(io::FileSystem& files);

    // The records `r` was told to follow (fobj::SaveAfter), for the step.
    static std::vector<fobj*>& FollowedBy(fobj& r);

  private:
    friend class fobj;
    static void Register(fobj* r);
    static void Unregister(fobj* r);
};

// A file record: the base of every record that owns a save file.
class Storage::fobj {
  public:
    class chunk;

    // Registers the record; its file is the save folder joined with `fileName`.
    explicit fobj(const std::string& fileName);
    virtual ~fobj();
    fobj(const fobj&) = delete;
    fobj& operator=(const fobj&) = delete;

    // The record's fields, in a fixed order. Empty in the base.
    virtual void write(ByteStream& s) const {}
    virtual void read(ByteStream& s) {}

    void writeto(ByteStream& s) const { write(s); }
    void readfrom(ByteStream& s) { read(s); }

    // A value changed: marks the record dirty unless changes are ignored.
    void ondirty();
    // The changes `first` has now reach the disk before this record's next
    // save: an operation that grants into one record and marks itself done
    // in another (a box's prize and its timer) calls this on the mark's
    // record, so a kill between the two saves can only leave the player
    // ahead.
    void SaveAfter(fobj& first);
    // Reads the record from its file. False when there is no file; errors
    // propagate.
    bool load();

    const std::string fpath;
    std::atomic<bool> isdirty{false};
    // While set, change notifications are ignored (main thread only).
    bool ignoredirty = false;

  private:
    friend class Storage;
    std::vector<fobj*> after_;  // records to save before this one (main thread)
};

// A record embedded in a file record and written by it at a fixed place.
class Storage::fobj::chunk : public ByteStream::wrobj {
  public:
    explicit chunk(fobj* owner) : mfobj(owner) {}
    // Marks the owning file record dirty unless the owner ignores changes.
    void ondirty() {
        if (mfobj && !mfobj->ignoredirty) mfobj->ondirty();
    }
    fobj* mfobj;
};

}  // namespace qv
