#pragma once
// The game's side of adverts: started once at launch with the application
// key from the advert settings (platform/ads/ads_config.h), it keeps the
// banner at the bottom of the screen and always has the next interstitial
// loading. It survives scene loads; each scene may carry one, and only the
// first one created stays. Without a key, adverts stay off (logged once).

#include "platform/engine/engine.h"

namespace tarnfell {

class AdvertManager : public platform::Component {
 public:
  // ---- Scene-set ----
  bool showBanner = true;

  static inline platform::Handle<AdvertManager> instance;

  // The hook the menus use: shows an interstitial if one is ready, without
  // waiting. Logged either way.
  static void ShowInterstitial();

  static void ResetStaticsForTests() { instance.Reset(); }

 private:
  void Awake() override;
  void OnDestroy() override;
  void InterstitialClosed();
};

}  // namespace tarnfell
