/*
 * Keeps chapter progress, counters and the test group, and answers which levels are open. The
 * queries derive everything from one array per mode through At, with the entry after a chapter
 * telling whether that chapter is cleared. Updates check the chapter first and only raise values.
 * Array changes reach the owning record through the callback from DirtyOf, while the plain strings
 * need an explicit ondirty.
 */
#include "persist/profile/lvlprg_pd.h"

#include <algorithm>

#include "persist/profile/record_json.h"
#include "persist/storage/save_record_decoders.h"
#include "platform/core/log.h"

namespace qv {

QV_SAVE_RECORD_DECODER(Role::lvlprg_pd::kFileName, &Role::lvlprg_pd::Decode,
                       &Role::lvlprg_pd::Check);

namespace {

// The callback holds the raw owner, which must outlive the arrays. Scratch objects pass null and
// get an empty callback.
std::function<void()> DirtyOf(Storage::fobj* owner) {
    if (!owner) return {};
    return [owner] { owner->ondirty(); };
}

}  // namespace

LvlPrgFields::LvlPrgFields(Storage::fobj* owner)
    : e(kArrayLen, DirtyOf(owner)),
      h(kArrayLen, DirtyOf(owner)),
      failtimes(kArrayLen, DirtyOf(owner)),
      firetimes(kArrayLen, DirtyOf(owner)),
      wanted(owner),
      mGuidePrg(owner),
      mActivePay(owner) {
    // Normal chapter 1 starts open at level 1; hard chapter 1 waits for OnChapterCleared.
    e.native()[1] = 1;
}

Json LvlPrgFields::ToJson() const {
    return RecordJson<LvlPrgFields>(*this);
}

// The fobj base is built before LvlPrgFields, so the arrays and chunks receive an owner that
// already exists.
Role::lvlprg_pd::lvlprg_pd() : Storage::fobj(kFileName), LvlPrgFields(this) {}

int Role::lvlprg_pd::At(int mode, int i) const {
    const array_t<uint8_t>& p = Prg(mode);
    if (i < 0 || i >= p.Length()) return 0;
    return p[i];
}

bool Role::lvlprg_pd::LvlPassed(int c, int l, int mode) const {
    return l < At(mode, c) || At(mode, c + 1) != 0;
}

// With e[2] = 3 and e[3] = 0, chapter 2 gives 1 for level 2, 0 for level 3 and -1 for level 4.
// Once e[3] is non-zero, every level of chapter 2 gives 1.
int Role::lvlprg_pd::GetLvlStat(int c, int l) const {
    const int p = At(0, c);
    if (l < p || At(0, c + 1) != 0) return 1;
    if (l == p) return 0;
    return -1;
}

int Role::lvlprg_pd::GetCanFireChapter(int mode) const {
    int c = 0;
    while (c < kChapterNum && At(mode, c + 1) != 0) ++c;
    // Counts the unbroken run of open chapters from 1. Hard mode before its unlock counts 0 and is
    // raised to 1, so GetChapterStat never reports chapter 1 as locked.
    return std::max(c, 1);
}

Role::ELvlStat Role::lvlprg_pd::GetChapterStat(int c, int mode) const {
    const int f = GetCanFireChapter(mode);
    if (c > f) return ELvlStat::locked;
    if (c < f) return ELvlStat::passed;
    return ELvlStat::unlock;
}

bool Role::lvlprg_pd::ChapterOk(int c, const char* what) const {
    if (c >= 1 && c <= kChapterNum) return true;
    log::Error(std::string(what) + ": chapter " + std::to_string(c) + " is outside 1.." +
               std::to_string(kChapterNum));
    return false;
}

void Role::lvlprg_pd::OnLevelReached(int mode, int c, int level) {
    if (!ChapterOk(c, "level progress")) return;
    // Clamped before the narrowing below, as 256 would otherwise be stored as 0.
    const int l = std::clamp(level, 0, 255);
    array_t<uint8_t>& p = Prg(mode);
    if (p[c] < l) p[c] = uint8_t(l);
}

void Role::lvlprg_pd::OnChapterCleared(int mode, int c, bool lastChapter) {
    if (!ChapterOk(c, "chapter clear")) return;
    array_t<uint8_t>& p = Prg(mode);
    // The last chapter has no successor entry to unlock.
    if (c + 1 < p.Length() && p[c + 1] == 0) p[c + 1] = 1;
    if (mode == 0 && (lastChapter || c == kChapterNum) && h[1] == 0) h[1] = 1;
}

void Role::lvlprg_pd::AddFireTimes(int c) {
    if (!ChapterOk(c, "fight counter")) return;
    // Without the cap, 255 + 1 would wrap to 0 in the byte.
    if (firetimes[c] < kCounterMax) firetimes[c] = uint8_t(firetimes[c] + 1);
}

void Role::lvlprg_pd::AddFailTimes(int c) {
    if (!ChapterOk(c, "death counter")) return;
    if (failtimes[c] < kCounterMax) failtimes[c] = uint8_t(failtimes[c] + 1);
}

namespace {

bool SetText(Storage::fobj& rec, std::string& field, const std::string& v, const char* what) {
    // Exactly 65535 bytes still fit the 16-bit count; 65536 are refused.
    if (v.size() > Role::lvlprg_pd::kMaxText) {
        log::Error(std::string(what) + " of " + std::to_string(v.size()) +
                   " bytes refused: a saved text holds at most " +
                   std::to_string(Role::lvlprg_pd::kMaxText) + "; the old value stays");
        return false;
    }
    field = v;
    rec.ondirty();
    return true;
}

}  // namespace

bool Role::lvlprg_pd::SetAbTestVer(const std::string& v) {
    return SetText(*this, mABTestVersion, v, "test group version");
}

bool Role::lvlprg_pd::SetAbTestName(const std::string& v) {
    return SetText(*this, mABTestName, v, "test group name");
}

Json Role::lvlprg_pd::Decode(std::span<const uint8_t> payload) {
    // With no owner, reading into the scratch fields marks no record dirty.
    LvlPrgFields scratch(nullptr);
    return DumpFields(scratch, payload);
}

void Role::lvlprg_pd::Check(std::span<const uint8_t> payload) {
    LvlPrgFields scratch(nullptr);
    ByteStream s(std::vector<uint8_t>(payload.begin(), payload.end()));
    scratch.ReadFields(s);
}

}  // namespace qv
