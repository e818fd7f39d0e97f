/*
 * Puts the rewarded-ad controller and the offer-visibility reporter into the shared component
 * registry.
 */
#include "store/ads/register_ads.h"

#include "platform/core/component_registry.h"
#include "store/ads/hero_full_video_ad.h"

namespace qv {

void RegisterAdsComponents() {
    auto& r = ComponentRegistry::Get();
    r.Add<HeroFullVideoAd>();
    r.Add<AdShowReport>();
}

}  // namespace qv
