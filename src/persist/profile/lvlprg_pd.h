#pragma once
// Role::lvlprg_pd: the file record "quivra_lprg.bin": chapter progress per
// mode, the per-chapter fight and death counters, the chunks of the bounties,
// the guide and the pay activities, and the remote-configuration test group.
//
// Arrays are indexed by chapter number 1..14 (entry 0 carries nothing). For a
// progress array P: P[c] = 0 means chapter c is locked, otherwise it is the
// highest level reached; P[c + 1] != 0 means chapter c is cleared. The last
// chapter has no entry after it, so it never counts as cleared that way.
//
// The layout is LvlPrgFields::Fields (written with version 2); fields an
// older file lacks keep their defaults.
//
// Lifetime: owned by Role. Threading: main thread.
#include <cstdint>
#include <span>
#include <string>

#include "persist/profile/chunks.h"
#include "persist/profile/role.h"
#include "persist/storage/array_t.h"
#include "persist/storage/record_fields.h"
#include "persist/storage/storage.h"

namespace qv {

class LvlPrgFields {
  public:
    static constexpr uint8_t kVersion = 2;
    static constexpr int kChapterNum = 14;
    static constexpr int kArrayLen = kChapterNum + 1;
    static constexpr uint8_t kCounterMax = 255;

    explicit LvlPrgFields(Storage::fobj* owner);

    array_t<uint8_t> e, h, failtimes, firetimes;
    pd::Wanted wanted;
    pd::Guide mGuidePrg;
    pd::ActivityPay mActivePay;
    std::string mABTestVersion, mABTestName;

    // The one field list: the byte layout, the reader and the inspector's
    // JSON all follow it.
    template <class R, class F>
    static void Fields(R& r, F& f) {
        f.version(kVersion);
        f.bytes("e", r.e.native());
        f.bytes("h", r.h.native());
        f.bytes("failtimes", r.failtimes.native());
        f.bytes("firetimes", r.firetimes.native());
        f.record("wanted", r.wanted);
        f.record("mGuidePrg", r.mGuidePrg);
        if (f.since(1)) f.record("mActivePay", r.mActivePay);
        if (f.since(2)) {
            // An empty stored text keeps the default.
            f.text16("mABTestVersion", r.mABTestVersion);
            f.text16("mABTestName", r.mABTestName);
        }
    }
    void WriteFields(ByteStream& s) const { qv::WriteFields(*this, s); }
    void ReadFields(ByteStream& s) { qv::ReadFields(*this, s); }
    // The fields as the inspector shows them once saved.
    Json ToJson() const;
};

class Role::lvlprg_pd : public Storage::fobj, public LvlPrgFields {
  public:
    static constexpr const char* kFileName = "quivra_lprg.bin";

    lvlprg_pd();

    void write(ByteStream& s) const override { LvlPrgFields::WriteFields(s); }
    void read(ByteStream& s) override { LvlPrgFields::ReadFields(s); }

    // The progress array of a mode (0 normal, otherwise hard).
    array_t<uint8_t>& Prg(int mode) { return mode == 0 ? e : h; }
    const array_t<uint8_t>& Prg(int mode) const { return mode == 0 ? e : h; }
    // Entry i of a mode's progress, 0 for any index outside the array.
    int At(int mode, int i) const;

    bool LvlPassed(int c, int l, int mode) const;
    // Normal mode: 1 passed, 0 the level to play, -1 locked.
    int GetLvlStat(int c, int l) const;
    int GetCanFireChapter(int mode) const;
    ELvlStat GetChapterStat(int c, int mode) const;

    // The level run's progress updates. Chapters outside 1..14 are logged and
    // ignored. A level reached raises P[c] to it (a byte: at most 255).
    void OnLevelReached(int mode, int c, int level);
    // The last level of chapter c cleared: the next chapter of the mode
    // unlocks; in normal mode, clearing the last chapter (`lastChapter`, or
    // chapter 14, which has no successor) also unlocks hard chapter 1.
    void OnChapterCleared(int mode, int c, bool lastChapter);
    // Per-chapter counters; they stop at 255.
    void AddFireTimes(int c);
    void AddFailTimes(int c);

    const std::string& AbTestVer() const { return mABTestVersion; }
    const std::string& AbTestName() const { return mABTestName; }
    // Texts are stored with a 16-bit count: one of kMaxText bytes or more is
    // refused (logged, the old value kept, false returned), so the record
    // always stays writable.
    static constexpr size_t kMaxText = 65535;
    bool SetAbTestVer(const std::string& v);
    bool SetAbTestName(const std::string& v);

    static Json Decode(std::span<const uint8_t> payload);
    // Reads the payload as a load would; throws what the load would throw.
    static void Check(std::span<const uint8_t> payload);

  private:
    bool ChapterOk(int c, const char* what) const;
};

}  // namespace qv
