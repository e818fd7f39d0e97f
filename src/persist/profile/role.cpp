/*
 * Holds the profile records and the state of the current run in file-local objects, and gives
 * other code const views of them. Setters write the run state, and displays learn of changes
 * through the signal. Progress queries forward to the LvlProgress record and fall back to a new
 * player's answers while none is loaded.
 */
#include "persist/profile/role.h"

#include "persist/bag/baggage_pd.h"
#include "persist/profile/level_tables.h"
#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/ssd_pd.h"
#include "persist/storage/local_save.h"
#include "persist/storage/storage.h"
#include "shell/static_data_mgr.h"
#include "shell/tables/number_text.h"
#include "ui/notices/ui_error_tip.h"

namespace qv {

Role* Role::Inst = nullptr;
namespace {
// The profile records: Role's alone to replace.
Role::Records gRecords;
}  // namespace

// These names refer to the owning pointers, not to the records, so they follow a replaced record
// and read null after ResetProfile. Constness stops callers from replacing a record, not from
// changing what it holds.
const std::unique_ptr<LocalSave>& Role::localSave = gRecords.localSave;
const std::unique_ptr<Role::ssd_pd>& Role::ssd = gRecords.ssd;
const std::unique_ptr<Role::baggage_pd>& Role::bag = gRecords.bag;
const std::unique_ptr<Role::lvlprg_pd>& Role::LvlProgress = gRecords.LvlProgress;

const Role::Records& Role::records() {
    return gRecords;
}

Role::Records& Role::Own() {
    return gRecords;
}

Role::Records& Role::StateForTests() {
    return gRecords;
}
namespace {
// Where the player is: Role's alone to write.
RoleCurrent gCur;
}  // namespace

const int32_t& Role::CurChapter = gCur.CurChapter;
const int32_t& Role::CurLevel = gCur.CurLevel;
const int32_t& Role::CurMode = gCur.CurMode;
const int32_t& Role::CurHeroLevel = gCur.CurHeroLevel;
Signal<Role::Shown> Role::changed;

Role::Role() {
    Inst = this;
}

Role::~Role() {
    // A newer Role may have taken over Inst; destroying the older one must not clear it.
    if (Inst == this) Inst = nullptr;
}

const RoleCurrent& Role::current() {
    return gCur;
}

void Role::SetCurChapter(int32_t chapter) {
    gCur.CurChapter = chapter;
}

void Role::SetCurLevel(int32_t level) {
    gCur.CurLevel = level;
}

void Role::SetCurMode(int32_t mode) {
    gCur.CurMode = mode;
}

void Role::SetCurExp(int32_t v) {
    gCur.mSkillLvlUpExp = v;
    // Called for its side effect: it updates CurHeroLevel, so listeners of the signal below see a
    // level that matches the experience.
    GetExpProgress();
    Changed(Shown::HeroExp);
}

float Role::GetExpProgress() {
    // The hero level is the out parameter. With rows 10 and 30, experience 20 sets level 2 and
    // gives 20 / 30, about 0.67; the ratio counts from 0, not from the previous row.
    const int32_t threshold = LevelUpSD::GetAndCalcLvlUpExp(gCur.mSkillLvlUpExp, gCur.CurHeroLevel);
    if (threshold <= 0) return 1.0f;
    return float(gCur.mSkillLvlUpExp) / float(threshold);
}

bool Role::LvlPassed(int c, int l, int mode) {
    return LvlProgress && LvlProgress->LvlPassed(c, l, mode);
}

int Role::GetLvlStat(int c, int l) {
    return LvlProgress ? LvlProgress->GetLvlStat(c, l) : -1;
}

int Role::GetCanFireChapter(int mode) {
    return LvlProgress ? LvlProgress->GetCanFireChapter(mode) : 1;
}

Role::ELvlStat Role::GetChapterStat(int c, int mode) {
    return LvlProgress ? LvlProgress->GetChapterStat(c, mode)
                       : (c == 1 ? ELvlStat::unlock : ELvlStat::locked);
}

int32_t Role::TiliMax() {
    // A registered provider wins; the table is read only without one, and a missing table, row or
    // number gives 1.
    if (StaminaCap* cap = Seam<StaminaCap>::get()) return cap->TiliMax();
    const SdTable* t = StaticDataMgr::inst ? StaticDataMgr::inst->Table("tboxes") : nullptr;
    const SdRecord* row = t ? t->Find(100) : nullptr;
    if (!row) return 1;
    return Util::ParseInt32(row->Get("a4")).value_or(1);
}

void Role::Changed(Shown what) {
    changed.Emit(what);
}

void Role::ErrorTip(const std::string& text) {
    UIErrorTip::onErrTip(text);
}

bool Role::FlushSaves() {
    // With the save thread closed nothing is written; the result only tells whether changes are
    // pending.
    if (!Storage::SaveThreadOpen()) return !Storage::Unsaved();
    return Storage::Flush();
}

void Role::SaveBagBeforeProfile() {
    // Needs both records, and does nothing if either is absent.
    if (ssd && bag) ssd->SaveAfter(*bag);
}

void Role::ResetProfile() {
    // Reverse order of construction; each record waits until it is no
    // longer being saved.
    Records& r = Own();
    r.LvlProgress.reset();
    r.bag.reset();
    r.ssd.reset();
    r.localSave.reset();
}

}  // namespace qv
