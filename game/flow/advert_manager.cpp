/*
 * Starts the advert service and keeps an interstitial loading: Awake requests the first one and
 * each close requests the next.
 */
#include "game/flow/advert_manager.h"

#include "platform/ads/ads.h"
#include "platform/ads/ads_config.h"
#include "platform/log/log.h"

namespace tarnfell {

void AdvertManager::Awake() {
  // A later copy destroys its own object and leaves here, so the service is not started a second
  // time.
  if (instance && instance.get() != this) {
    platform::Destroy(gameObject());
    return;
  }
  instance = this;
  platform::DontDestroyOnLoad(gameObject());
  platform::AdsConfig config;
  try {
    config = platform::LoadAdsConfig();
  } catch (const platform::AdsConfigError& e) {
    platform::Log::Error(std::string(e.what()) + "; adverts are off");
    return;
  }
  if (config.appKey.empty()) {
    platform::Log::Info("Adverts: no application key in " + config.file.string() + "; adverts are off");
    return;
  }
  if (!platform::Ads::Init(config.appKey)) return;
  // Reached only with a key and a successful Init; otherwise nothing is subscribed, shown or
  // loaded.
  platform::Ads::OnInterstitialClosed().Add(this, &AdvertManager::InterstitialClosed);
  if (showBanner) platform::Ads::ShowBanner();
  platform::Ads::LoadInterstitial();
}

void AdvertManager::OnDestroy() {
  platform::Ads::OnInterstitialClosed().Remove(this, &AdvertManager::InterstitialClosed);
}

void AdvertManager::InterstitialClosed() { platform::Ads::LoadInterstitial(); }

void AdvertManager::ShowInterstitial() { platform::Ads::ShowInterstitial(); }

}  // namespace tarnfell
