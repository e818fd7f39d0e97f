#include "persist/profile/ssd_pd.h"
#include "services/analytics/data_report.h"

#include <algorithm>

#include "persist/profile/level_tables.h"
#include "persist/storage/record_decoders.h"
#include "persist/profile/record_json.h"

namespace qv {

QV_SAVE_RECORD_DECODER(Role::ssd_pd::kFileName, &Role::ssd_pd::Decode);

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

void SsdFields::WriteFields(ByteStream& s) const {
    s.write(kVersion);
    s.write(mCurHeroId);
    s.write(mCurCoin);
    s.write(mDiamond);
    s.write(mTili);
    s.write(mOfflRewardTime);
    s.write(mTiliGetPreTime);
    s.write(mAccountExp);
    s.write(mInbornRollCount);
    s.write(std::span<const uint32_t>(mInbornLvls.native()));
    for (const ByteStream::wrobj* c : std::initializer_list<const ByteStream::wrobj*>{
             &mTBoxRoll1, &mBoxBJ2, &mBoxBJ3, &mYueKa, &mLiBaoBS, &mLiBaoEquip, &mLiBaoMat,
             &mDaySign, &mChargeDiamond})
        c->write(s);
    s.write(mFirstPayed);
}

void SsdFields::ReadFields(ByteStream& s) {
    const uint8_t version = s.readbyte();
    s.read(mCurHeroId);
    s.read(mCurCoin);
    s.read(mDiamond);
    s.read(mTili);
    s.read(mOfflRewardTime);
    s.read(mTiliGetPreTime);
    s.read(mAccountExp);
    s.read(mInbornRollCount);
    s.read(std::span<uint32_t>(mInbornLvls.native()));
    for (ByteStream::wrobj* c :
         std::initializer_list<ByteStream::wrobj*>{&mTBoxRoll1, &mBoxBJ2, &mBoxBJ3, &mYueKa,
                                                   &mLiBaoBS, &mLiBaoEquip, &mLiBaoMat, &mDaySign})
        c->read(s);
    if (version >= 1) mChargeDiamond.read(s);
    if (version >= 2) s.read(mFirstPayed);
}

Json SsdFields::ToJson() const {
    Json j;
    j["mCurHeroId"] = mCurHeroId;
    j["mCurCoin"] = mCurCoin;
    j["mDiamond"] = mDiamond;
    j["mTili"] = mTili;
    j["mOfflRewardTime"] = mOfflRewardTime;
    j["mTiliGetPreTime"] = mTiliGetPreTime;
    j["mAccountExp"] = mAccountExp;
    j["mInbornRollCount"] = mInbornRollCount;
    j["mInbornLvls"] = mInbornLvls.native();
    j["mTBoxRoll1"] = mTBoxRoll1.ToJson();
    j["mBoxBJ2"] = mBoxBJ2.ToJson();
    j["mBoxBJ3"] = mBoxBJ3.ToJson();
    j["mYueKa"] = mYueKa.ToJson();
    j["mLiBaoBS"] = mLiBaoBS.ToJson();
    j["mLiBaoEquip"] = mLiBaoEquip.ToJson();
    j["mLiBaoMat"] = mLiBaoMat.ToJson();
    j["mDaySign"] = mDaySign.ToJson();
    j["mChargeDiamond"] = mChargeDiamond.ToJson();
    j["mFirstPayed"] = mFirstPayed;
    return j;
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
    return DecodeRecordJson<SsdFields>(payload);
}

}  // namespace qv
