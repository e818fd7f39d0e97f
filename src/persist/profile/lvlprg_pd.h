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
// Layout (written with version 2): byte version; e, h, failtimes, firetimes
// each as packed length 15 and 15 bytes; chunks wanted, mGuidePrg;
// mActivePay (version 1 on); mABTestVersion, mABTestName as texts with 16-bit
// counts (version 2 on; an empty stored text keeps the default).
//
// Lifetime: owned by Role. Threading: main thread.
#include <cstdint>
#include <span>
#include <string>

#include "persist/profile/chunks.h"
#include "persist/profile/role.h"
#include "persist/storage/array_t.h"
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

    void WriteFields(ByteStream& s) const;
    void ReadFields(ByteStream& s);
    Json ToJson() const;
};

class Role::lvlprg_pd : public Storage::fobj, public LvlPrgFields {
  public:
    static constexpr const char* kFileName = "quivra_lprg.bin";

    lvlprg_pd();

    void write(ByteStream& s) const override { WriteFields(s); }
    void read(ByteStream& s) override { ReadFields(s); }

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
    void SetAbTestVer(const std::string& v);
    void SetAbTestName(const std::string& v);

    static Json Decode(std::span<const uint8_t> payload);

  private:
    bool ChapterOk(int c, const char* what) const;
};

}  // namespace qv
