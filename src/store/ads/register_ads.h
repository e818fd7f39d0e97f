#pragma once
namespace qv {
// Registers the ad controller's components (HeroFullVideoAd, AdShowReport)
// and connects the battle screens' ad seam (BattleAds) to it.
// Call once at start-up, before content loads. Threading: main thread.
void RegisterAdsComponents();
}  // namespace qv
