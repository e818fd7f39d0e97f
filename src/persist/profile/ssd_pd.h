#pragma once
// Role::ssd_pd: the file record "quivra_ssd.bin": hero, coins, diamonds,
// stamina, reward timers, account experience, talents, and the chunks of the
// treasure boxes, packs, sign-in and diamond shop.
//
// The layout is SsdFields::Fields (written with version 3); fields an older
// file lacks keep their defaults.
//
// Lifetime: owned by Role (static `inst` while it exists). Threading: main
// thread.
#include <cstdint>
#include <span>

#include "persist/profile/chunks.h"
#include "persist/profile/role.h"
#include "persist/storage/array_t.h"
#include "persist/storage/record_fields.h"
#include "persist/storage/storage.h"

namespace qv {

// The saved fields, usable without a file (the save inspector reads files
// into one of these). `owner` (may be null) is marked dirty on changes.
class SsdFields {
  public:
    static constexpr uint8_t kVersion = 3;
    static constexpr int kInbornNum = 9;

    explicit SsdFields(Storage::fobj* owner);

    int32_t mCurHeroId = 10000;
    int32_t mCurCoin = 0;
    int32_t mDiamond = 0;
    int32_t mTili = 20;
    uint32_t mOfflRewardTime = 0;
    uint32_t mTiliGetPreTime = 0;
    int32_t mAccountExp = 0;
    int32_t mInbornRollCount = 0;
    array_t<uint32_t> mInbornLvls;
    pd::TBoxBJ1 mTBoxRoll1;
    pd::TBoxBJ2 mBoxBJ2, mBoxBJ3;
    pd::LiBaoYueKa mYueKa;
    pd::LiBaoCharge mLiBaoBS, mLiBaoEquip;
    pd::LiBaoMat mLiBaoMat;
    pd::DaySign mDaySign;
    pd::ChargeDiamond mChargeDiamond;
    uint32_t mFirstPayed = 0;
    // The part of an idle-reward piece earned but not yet whole, in
    // millionths of a piece: it counts toward the next collection.
    uint32_t mOfflPieceCarry = 0;

    // The one field list: the byte layout, the reader and the inspector's
    // JSON all follow it.
    template <class R, class F>
    static void Fields(R& r, F& f) {
        f.version(kVersion);
        f.sint("mCurHeroId", r.mCurHeroId);
        f.sint("mCurCoin", r.mCurCoin);
        f.sint("mDiamond", r.mDiamond);
        f.sint("mTili", r.mTili);
        f.uint("mOfflRewardTime", r.mOfflRewardTime);
        f.uint("mTiliGetPreTime", r.mTiliGetPreTime);
        f.sint("mAccountExp", r.mAccountExp);
        f.sint("mInbornRollCount", r.mInbornRollCount);
        f.uints("mInbornLvls", r.mInbornLvls.native());
        f.record("mTBoxRoll1", r.mTBoxRoll1);
        f.record("mBoxBJ2", r.mBoxBJ2);
        f.record("mBoxBJ3", r.mBoxBJ3);
        f.record("mYueKa", r.mYueKa);
        f.record("mLiBaoBS", r.mLiBaoBS);
        f.record("mLiBaoEquip", r.mLiBaoEquip);
        f.record("mLiBaoMat", r.mLiBaoMat);
        f.record("mDaySign", r.mDaySign);
        if (f.since(1)) f.record("mChargeDiamond", r.mChargeDiamond);
        if (f.since(2)) f.uint("mFirstPayed", r.mFirstPayed);
        if (f.since(3)) f.uint("mOfflPieceCarry", r.mOfflPieceCarry);
    }
    void WriteFields(ByteStream& s) const { qv::WriteFields(*this, s); }
    void ReadFields(ByteStream& s) { qv::ReadFields(*this, s); }
    // The fields as the inspector shows them once saved.
    Json ToJson() const;
};

class Role::ssd_pd : public Storage::fobj, public SsdFields {
  public:
    static constexpr const char* kFileName = "quivra_ssd.bin";
    static ssd_pd* inst;
    // The account level, derived from mAccountExp (not saved).
    static int32_t mAccountLvl;
    // Its threshold: the cumulative experience of the current account level.
    static int32_t mAccountLvlExp;

    ssd_pd();
    ~ssd_pd() override;

    void write(ByteStream& s) const override { SsdFields::WriteFields(s); }
    void read(ByteStream& s) override { SsdFields::ReadFields(s); }

    // Balances never go below 0 and never wrap. An add stops at the largest
    // value an int32_t holds (and says so in the log); a negative amount adds
    // nothing. A charge takes `n` only when the balance holds it and tells
    // whether it did: a refused charge changes nothing.
    void AddCoin(int64_t n);
    void AddDiamond(int64_t n);
    // Stamina without the cap (rewards may exceed it).
    void AddTiliNoUpLimit(int64_t n);
    bool ChargeCoin(int64_t n);
    bool ChargeDiamond(int64_t n);
    // The balance `have` plus `n`, within 0 .. INT32_MAX; logs a stop at the top.
    static int32_t SaturatedAdd(int32_t have, int64_t n, const char* what);

    // Setters: each stores the value and marks the record dirty.
    // Clamped to 0 .. Role::TiliMax().
    void SetTili(int32_t v);
    // Without the upper limit (rewards may exceed the cap).
    void SetTiliNoUpLimit(int32_t v);
    // Coins and diamonds: a value below 0 is stored as 0 (and logged).
    void SetCurCoin(int32_t v);
    void SetDiamond(int32_t v);
    // Recomputes the account level; reports it when it changed.
    void SetAccountExp(int32_t v);
    void SetOfflRewardTime(uint32_t v);
    void SetOfflPieceCarry(uint32_t v);
    void SetTiliGetPreTime(uint32_t v);
    void SetInbornRollCount(int32_t v);
    void SetCurHeroId(int32_t v);
    // Marks dirty only when the value changes.
    void SetFirstPayed(uint32_t v);

    // mAccountLvl and its threshold from mAccountExp; refreshes the level
    // display.
    void CalcmAccountLvl();
    // mAccountExp / threshold, for the level bar.
    float AccountLvlProgress() const;

    // The payload as JSON (the save inspector's decoder).
    static Json Decode(std::span<const uint8_t> payload);
    // Reads the payload as a load would; throws what the load would throw.
    static void Check(std::span<const uint8_t> payload);
};

}  // namespace qv
