#pragma once
// A RewardedAds for tests: `look` and `chkResult` may be set; unset, a look
// runs its callback at once and the verdict refuses (1), as a service whose
// video was not watched does. `service` says whether an ad service exists
// (it does unless a test says otherwise). Provides itself while it lives; Ads() is the one
// provided.
#include <functional>

#include "battle/perks/battle_ads.h"

namespace qv::test_support {

class FakeAds : public RewardedAds {
  public:
    FakeAds() : provided_(this) {}
    std::function<void(std::function<void()>, int)> look;
    std::function<int()> chkResult;
    bool service = true;
    void AdLook(std::function<void()> cb, int where) override {
        if (look)
            look(std::move(cb), where);
        else if (cb)
            cb();
    }
    int ChkResult() override { return chkResult ? chkResult() : 1; }
    bool HasAdService() override { return service; }

  private:
    ScopedSeam<RewardedAds> provided_;
};

inline FakeAds& Ads() {
    return static_cast<FakeAds&>(*Seam<RewardedAds>::get());
}

}  // namespace qv::test_support
