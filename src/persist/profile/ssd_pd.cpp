/*
 * Holds the player's balances, timers and account experience as one saved record. Adds and charges
 * work out a new balance and hand it to the setters, which store it, call ondirty() and, for
 * displayed values, notify Role. The account level is derived rather than stored: CalcmAccountLvl
 * must run after a load, and SetAccountExp runs it on a change. The inspector's functions read
 * into a separate SsdFields, so they create no second ssd_pd and leave inst alone.
 */
#include "persist/profile/ssd_pd.h"

#include <algorithm>

#include "persist/profile/level_tables.h"
#include "persist/profile/record_json.h"
#include "persist/storage/save_record_decoders.h"
#include "platform/core/log.h"
#include "services/analytics/data_report.h"

namespace qv {

QV_SAVE_RECORD_DECODER(Role::ssd_pd::kFileName, &Role::ssd_pd::Decode, &Role::ssd_pd::Check);

Role::ssd_pd* Role::ssd_pd::inst = nullptr;
int32_t Role::ssd_pd::mAccountLvl = 1;
int32_t Role::ssd_pd::mAccountLvlExp = 1;

namespace {
// A null owner gives an empty callback, which array_t skips. The lambda keeps a plain pointer, so
// the owner must outlive the array.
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
    // A replacement may be constructed before this record is destroyed; inst then already points
    // to the new one and must stay.
    if (inst == this) inst = nullptr;
}

void Role::ssd_pd::SetTili(int32_t v) {
    // The inner max keeps the upper bound from dropping below 0, since std::clamp is undefined
    // when its bounds cross.
    mTili = std::clamp(v, 0, std::max(0, Role::TiliMax()));
    ondirty();
    Role::Changed(Shown::Tili);
}

void Role::ssd_pd::SetTiliNoUpLimit(int32_t v) {
    mTili = v;
    ondirty();
    Role::Changed(Shown::Tili);
}

// For example, 2147483640 + 10 is 2147483650 in 64 bits, above the limit, so the result is
// 2147483647. A negative balance counts as 0: -5 + 3 gives 3.
int32_t Role::ssd_pd::SaturatedAdd(int32_t have, int64_t n, const char* what) {
    if (n <= 0) return std::max(have, 0);
    const int64_t sum = int64_t(std::max(have, 0)) + n;
    if (sum > INT32_MAX) {
        log::Warn(std::string(what) + " stop at " + std::to_string(INT32_MAX) + ": " +
                  std::to_string(have) + " + " + std::to_string(n) + " would pass it");
        return INT32_MAX;
    }
    return int32_t(sum);
}

void Role::ssd_pd::AddCoin(int64_t n) {
    SetCurCoin(SaturatedAdd(mCurCoin, n, "coins"));
}
void Role::ssd_pd::AddDiamond(int64_t n) {
    SetDiamond(SaturatedAdd(mDiamond, n, "diamonds"));
}
void Role::ssd_pd::AddTiliNoUpLimit(int64_t n) {
    SetTiliNoUpLimit(SaturatedAdd(mTili, n, "stamina"));
}
bool Role::ssd_pd::ChargeCoin(int64_t n) {
    // Past this check n lies between 0 and the balance, so the difference fits an int32_t.
    // Charging 0 succeeds and still runs the setter.
    if (n < 0 || n > mCurCoin) return false;
    SetCurCoin(int32_t(mCurCoin - n));
    return true;
}
bool Role::ssd_pd::ChargeDiamond(int64_t n) {
    if (n < 0 || n > mDiamond) return false;
    SetDiamond(int32_t(mDiamond - n));
    return true;
}

namespace {
int32_t NotBelowZero(int32_t v, const char* what) {
    if (v >= 0) return v;
    log::Error(std::string(what) + " set to " + std::to_string(v) + ": stored as 0");
    return 0;
}
}  // namespace

void Role::ssd_pd::SetCurCoin(int32_t v) {
    v = NotBelowZero(v, "coins");
    mCurCoin = v;
    ondirty();
    Role::Changed(Shown::Coin);
    DataReport::RbCurCoin(v);
}

void Role::ssd_pd::SetDiamond(int32_t v) {
    v = NotBelowZero(v, "diamonds");
    mDiamond = v;
    ondirty();
    Role::Changed(Shown::Diamond);
    DataReport::RbCurDiamond(v);
}

void Role::ssd_pd::SetAccountExp(int32_t v) {
    // CalcmAccountLvl overwrites the static level, so the old one is kept for the comparison.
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
    // A threshold of 0 or less shows a full bar instead of dividing by it; otherwise 30 of 120
    // gives 0.25.
    if (mAccountLvlExp <= 0) return 1.0f;
    return float(mAccountExp) / float(mAccountLvlExp);
}

Json Role::ssd_pd::Decode(std::span<const uint8_t> payload) {
    SsdFields scratch(nullptr);
    return DumpFields(scratch, payload);
}

void Role::ssd_pd::Check(std::span<const uint8_t> payload) {
    // Without a JSON target the chunks are read through their own read(), as in a load, whereas
    // Decode walks their field lists.
    SsdFields scratch(nullptr);
    ByteStream s(std::vector<uint8_t>(payload.begin(), payload.end()));
    scratch.ReadFields(s);
}

}  // namespace qv
