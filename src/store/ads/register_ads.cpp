#include "store/ads/register_ads.h"

#include "battle/perks/battle_ads.h"
#include "platform/core/registry.h"
#include "store/ads/hero_full_video_ad.h"

namespace qv {

void RegisterAdsComponents() {
    auto& r = ComponentRegistry::Get();
    r.Add<HeroFullVideoAd>();
    r.Add<AdShowReport>();
    BattleAds::look = [](std::function<void()> cb, int w) {
        HeroFullVideoAd::AdLook(std::move(cb), w);
    };
    BattleAds::chkResult = [] { return HeroFullVideoAd::ChkResult(); };
}

}  // namespace qv
