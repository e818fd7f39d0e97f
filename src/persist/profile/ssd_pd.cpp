#include "persist/profile/ssd_pd.h"

#include <algorithm>

#include "persist/profile/level_tables.h"
#include "persist/profile/record_json.h"
#include "persist/storage/record_decoders.h"
#include "services/analytics/data_report.h"

namespace qv {

QV_SAVE_RECORD_DECODER(Role::ssd_pd::kFileName, &Role::ssd_pd::Decode, &Role::ssd_pd::Check);

Role::ssd_pd* Role::ssd_pd::inst = nullptr;
int32_t Role::ssd_pd::mAccountLvl = 1;
int32_t Role::ssd_pd::mAccountLvlExp = 1;

namespace {
std::function<void()> DirtyOf(Storage::fobj* owner) {
    if (!owner) return {};
    return [owner] { owner->ondirty(); };
}
}  // namespace

SsdFields::SsdFields(Storage::fobj* owner)
    : mInbornLvls(kInbornNum, DirtyOf(owner)),
      mTBoxRoll1(owner),
      mBoxBJ2(owner),
      mBoxBJ3(owner),
      mYueKa(owner),
      mLiBaoBS(owner),
      mLiBaoEquip(owner),
      mLiBaoMat(owner),
      mDaySign(owner),
      mChargeDiamond(owner) {}

Json SsdFields::ToJson() const {
    return RecordJson<SsdFields>(*this);
}

Role::ssd_pd::ssd_pd() : Storage::fobj(kFileName), SsdFields(this) {
    inst = this;
}

Role::ssd_pd::~ssd_pd() {
    if (inst == this) inst = nullptr;
}

void Role::ssd_pd::SetTili(int32_t v) {
    mTili = std::clamp(v, 0, std::max(0, Role::TiliMax()));
    ondirty();
    Role::Changed(Shown::Tili);
}

void Role::ssd_pd::SetTiliNoUpLimit(int32_t v) {
    mTili = v;
    ondirty();
    Role::Changed(Shown::Tili);
}

void Role::ssd_pd::SetCurCoin(int32_t v) {
    mCurCoin = v;
    ondirty();
    Role::Changed(Shown::Coin);
    DataReport::RbCurCoin(v);
}

void Role::ssd_pd::SetDiamond(int32_t v) {
    mDiamond = v;
    ondirty();
    Role::Changed(Shown::Diamond);
    DataReport::RbCurDiamond(v);
}

void Role::ssd_pd::SetAccountExp(int32_t v) {
    const int32_t before = mAccountLvl;
    mAccountExp = v;
    ondirty();
    CalcmAccountLvl();
    if (mAccountLvl != before) DataReport::RbAccountLvl(mAccountLvl);
}

void Role::ssd_pd::SetOfflRewardTime(uint32_t v) {
    mOfflRewardTime = v;
    ondirty();
}

void Role::ssd_pd::SetOfflPieceCarry(uint32_t v) {
    mOfflPieceCarry = v;
    ondirty();
}

void Role::ssd_pd::SetTiliGetPreTime(uint32_t v) {
    mTiliGetPreTime = v;
    ondirty();
}

void Role::ssd_pd::SetInbornRollCount(int32_t v) {
    mInbornRollCount = v;
    ondirty();
}

void Role::ssd_pd::SetCurHeroId(int32_t v) {
    mCurHeroId = v;
    ondirty();
}

void Role::ssd_pd::SetFirstPayed(uint32_t v) {
    if (mFirstPayed == v) return;
    mFirstPayed = v;
    ondirty();
}

void Role::ssd_pd::CalcmAccountLvl() {
    mAccountLvlExp = AccountLevelUpSD::GetAndCalcLvlUpExp(mAccountExp, mAccountLvl);
    Role::Changed(Shown::AccountLvl);
}

float Role::ssd_pd::AccountLvlProgress() const {
    if (mAccountLvlExp <= 0) return 1.0f;
    return float(mAccountExp) / float(mAccountLvlExp);
}

Json Role::ssd_pd::Decode(std::span<const uint8_t> payload) {
    SsdFields scratch(nullptr);
    return DumpFields(scratch, payload);
}

void Role::ssd_pd::Check(std::span<const uint8_t> payload) {
    SsdFields scratch(nullptr);
    ByteStream s(std::vector<uint8_t>(payload.begin(), payload.end()));
    scratch.ReadFields(s);
}

}  // namespace qv
