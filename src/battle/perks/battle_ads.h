#pragma once
// RewardedAds: what every ad offer of the battle (and anything else below
// the store) asks of the rewarded-ad controller above it. An offer calls
// Look with its callback and place; the callback asks ChkResult first and
// grants only on 0. HasAdService says whether an ad service exists at all;
// where none does, offers are shown unavailable rather than pressed in vain.
// Without a provider there is no service: Look runs the callback at once
// and ChkResult refuses (1).
// Lifetime: the provider lives for the whole run. Threading: main thread.
#include <functional>

#include "platform/core/seam.h"

namespace qv {

// Ad places (the analytics numbering).
struct AdWhere {
    enum : int {
        lvl_relife = 0,
        get_tili = 1,
        signIn = 2,
        box = 3,
        wanted = 4,
        refreshSkill = 5,
        doubleSkill = 6,
        npcGetSkill = 7,
        reLvl = 8,
        reLvl2 = 9,
        num = 10
    };
};

struct RewardedAds {
    virtual ~RewardedAds() = default;
    virtual void AdLook(std::function<void()> cb, int where) = 0;
    virtual int ChkResult() = 0;
    // Whether an ad service exists, so that a look can grant at all.
    virtual bool HasAdService() = 0;
};
QV_SEAM(RewardedAds, "the rewarded-ad controller");

struct BattleAds {
    static void Look(std::function<void()> cb, int where) {
        if (RewardedAds* ads = Seam<RewardedAds>::get())
            ads->AdLook(std::move(cb), where);
        else if (cb)
            cb();
    }
    static int ChkResult() {
        RewardedAds* ads = Seam<RewardedAds>::get();
        return ads ? ads->ChkResult() : 1;
    }
    static bool Available() {
        RewardedAds* ads = Seam<RewardedAds>::get();
        return ads && ads->HasAdService();
    }
};

}  // namespace qv
