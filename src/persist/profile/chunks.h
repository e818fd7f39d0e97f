#pragma once
// The saved state of the screens that live inside the profile's file records
// (treasure boxes, packs, sign-in, diamond shop, bounties, guide, pay
// activities). Each is a chunk: its owning file record writes it at a fixed
// place of its own layout, and every change marks that record dirty.
//
// The screens that show and drive these values reach their chunk through the
// profile (`Role::ssd`, `Role::LvlProgress`); these types carry only the saved
// fields, their documented byte form and the small accessors every screen
// needs. A chunk made with no owner (the save inspector) marks nothing.
//
// Lifetime: owned by their file record. Threading: main thread; write() runs
// in the storage step, also on the main thread.
#include <cstdint>
#include <vector>

#include "persist/storage/record_fields.h"
#include "persist/storage/storage.h"

namespace qv::pd {

using chunk = Storage::fobj::chunk;

// Treasure box 1: byte version 0, PreRollTime, RollTimes.
class TBoxBJ1 : public chunk {
  public:
    using chunk::chunk;
    uint32_t PreRollTime = 0;
    uint32_t RollTimes = 0;
    template <class R, class F>
    static void Fields(R& r, F& f) {
        f.version(0);
        f.uint("PreRollTime", r.PreRollTime);
        f.uint("RollTimes", r.RollTimes);
    }
    QV_RECORD_FIELDS_IO
};

// Treasure boxes 2 and 3: byte version 0, PreRollTime, RollTimes, FreeRollTime.
class TBoxBJ2 : public chunk {
  public:
    using chunk::chunk;
    uint32_t PreRollTime = 0;
    uint32_t RollTimes = 0;
    uint32_t FreeRollTime = 0;
    template <class R, class F>
    static void Fields(R& r, F& f) {
        f.version(0);
        f.uint("PreRollTime", r.PreRollTime);
        f.uint("RollTimes", r.RollTimes);
        f.uint("FreeRollTime", r.FreeRollTime);
    }
    QV_RECORD_FIELDS_IO
};

// Monthly card: byte version 0, RecvDiamondTime, BuyYueKaTime.
class LiBaoYueKa : public chunk {
  public:
    using chunk::chunk;
    uint32_t RecvDiamondTime = 0;
    uint32_t BuyYueKaTime = 0;
    template <class R, class F>
    static void Fields(R& r, F& f) {
        f.version(0);
        f.uint("RecvDiamondTime", r.RecvDiamondTime);
        f.uint("BuyYueKaTime", r.BuyYueKaTime);
    }
    QV_RECORD_FIELDS_IO
};

// Diamond and equipment packs: byte version 0, ChargeTimes.
class LiBaoCharge : public chunk {
  public:
    using chunk::chunk;
    uint32_t ChargeTimes = 0;
    template <class R, class F>
    static void Fields(R& r, F& f) {
        f.version(0);
        f.uint("ChargeTimes", r.ChargeTimes);
    }
    QV_RECORD_FIELDS_IO
};

// Material pack: byte version 0, PreChargeTime.
class LiBaoMat : public chunk {
  public:
    using chunk::chunk;
    uint32_t PreChargeTime = 0;
    template <class R, class F>
    static void Fields(R& r, F& f) {
        f.version(0);
        f.uint("PreChargeTime", r.PreChargeTime);
    }
    QV_RECORD_FIELDS_IO
};

// Daily sign-in: byte version 0, byte RecvPos, RecvDay, SignTotal.
class DaySign : public chunk {
  public:
    using chunk::chunk;
    uint8_t RecvPos = 1;
    uint32_t RecvDay = 0;
    uint8_t SignTotal = 0;
    // Store only on change (low 8 bits of the value), then mark dirty.
    void SetRecvPos(uint32_t v);
    void SetRecvDay(uint32_t v);
    void SetSignTotal(uint32_t v);
    template <class R, class F>
    static void Fields(R& r, F& f) {
        f.version(0);
        f.byte("RecvPos", r.RecvPos);
        f.uint("RecvDay", r.RecvDay);
        f.uint("SignTotal", r.SignTotal);
    }
    QV_RECORD_FIELDS_IO
};

// Diamond shop exchanges: byte version (written 3), PreChargeTime, then
// TimesCharged unless the stored version is 0; version 2 carries one more
// value, read and dropped.
class ChargeDiamond : public chunk {
  public:
    static constexpr uint8_t kVersion = 3;
    using chunk::chunk;
    uint32_t PreChargeTime = 0;
    uint32_t TimesCharged = 0;
    template <class R, class F>
    static void Fields(R& r, F& f) {
        f.version(kVersion);
        f.uint("PreChargeTime", r.PreChargeTime);
        if (f.since(1)) f.uint("TimesCharged", r.TimesCharged);
        if (f.storedAs(2)) f.dropUint("unused");
    }
    QV_RECORD_FIELDS_IO
};

// Bounties: byte version 0, packed count and the collected bounty ids, then
// AtkHelpBossId.
class Wanted : public chunk {
  public:
    using chunk::chunk;
    std::vector<uint32_t> mStats;
    uint32_t AtkHelpBossId = 0;
    bool HasRecved(uint32_t sid) const;
    // Adds the id once and marks dirty.
    void SetRecved(uint32_t sid);
    // Marks dirty on change.
    void SetAtkHelpBossId(uint32_t id);
    template <class R, class F>
    static void Fields(R& r, F& f) {
        f.version(0);
        f.uintList("mStats", r.mStats);
        f.uint("AtkHelpBossId", r.AtkHelpBossId);
    }
    QV_RECORD_FIELDS_IO
};

// Guide progress: byte version 0, packed count n, n values. All six values
// are written; a reader takes any count up to six (older files stored only
// the leading run of non-zero steps).
class Guide : public chunk {
  public:
    static constexpr int kGuides = 6;
    using chunk::chunk;
    uint32_t data[kGuides] = {};
    // Guide numbers outside 0..5 count as not done and are not stored.
    bool HasCmpt(int id, uint32_t step) const;
    void SetProgress(int id, uint32_t step);
    template <class R, class F>
    static void Fields(R& r, F& f) {
        f.version(0);
        f.countedUints("data", r.data);
    }
    QV_RECORD_FIELDS_IO
};

// Pay activities: byte version 0, regtime, packed count, then per activity
// its id and times bought.
class ActivityPay : public chunk {
  public:
    struct act {
        uint32_t id = 0;
        uint32_t paytimes = 0;
        template <class R, class F>
        static void Fields(R& r, F& f) {
            f.uint("id", r.id);
            f.uint("paytimes", r.paytimes);
        }
    };
    using chunk::chunk;
    uint32_t regtime = 0;
    std::vector<act> acts;
    uint32_t getPayTimes(uint32_t id) const;
    // One more purchase of activity `id` (creating its entry), marks dirty.
    void onPayOne(uint32_t id);
    void SetRegTime(uint32_t t);
    template <class R, class F>
    static void Fields(R& r, F& f) {
        f.version(0);
        f.uint("regtime", r.regtime);
        f.list("acts", r.acts, 2);  // an entry takes at least two bytes
    }
    QV_RECORD_FIELDS_IO
};

}  // namespace qv::pd
