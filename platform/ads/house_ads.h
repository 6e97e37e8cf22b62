#pragma once
// Our own advert network for the desktop: house adverts drawn by the game's
// UI, above every other canvas. The banner is a strip across the bottom of
// the screen; the interstitial is a full-screen panel with a close button,
// ready as soon as it is asked for. Both live on one object that survives
// scene loads, made in the current engine when first needed.

#include "platform/ads/ads.h"
#include "platform/engine/engine.h"

namespace platform {

struct HouseAdLook {
  // Reference units of a 1080 x 1920 canvas.
  float bannerHeight = 150;
  int sortingOrder = 5000;
};

class HouseAdNetwork : public AdNetwork {
 public:
  explicit HouseAdNetwork(HouseAdLook look = {}) : look_(look) {}
  ~HouseAdNetwork() override;

  bool Init(const std::string& appKey) override;
  void ShowBanner() override;
  void HideBanner() override;
  bool bannerShown() const override;
  void LoadInterstitial() override;
  bool IsInterstitialReady() const override { return ready_; }
  void ShowInterstitial() override;
  bool interstitialShown() const override;

  // The close button of the shown interstitial, for tests; empty when none.
  Handle<GameObject> closeButton() const;

 private:
  GameObject* Root();
  void Close();

  HouseAdLook look_;
  Handle<GameObject> root_, banner_, interstitial_, close_;
  bool ready_ = false;
  bool wantBanner_ = false;
};

}  // namespace platform
