#pragma once
// An advert network that only counts what it is asked, for tests.

#include "platform/ads/ads.h"

namespace tests {

class RecordingAdNetwork : public platform::AdNetwork {
 public:
  struct Counts {
    int inits = 0, banners = 0, loads = 0, shows = 0;
  };
  // Outlives the network, which the hook owns.
  explicit RecordingAdNetwork(Counts& counts) : counts_(counts) {}

  bool Init(const std::string&) override { return ++counts_.inits > 0; }
  void ShowBanner() override { ++counts_.banners; banner_ = true; }
  void HideBanner() override { banner_ = false; }
  bool bannerShown() const override { return banner_; }
  void LoadInterstitial() override { ++counts_.loads; ready_ = true; }
  bool IsInterstitialReady() const override { return ready_; }
  void ShowInterstitial() override { ++counts_.shows; ready_ = false; shown_ = true; }
  bool interstitialShown() const override { return shown_; }
  void Close() {
    shown_ = false;
    platform::Ads::OnInterstitialClosed().Raise();
  }

 private:
  Counts& counts_;
  bool banner_ = false, ready_ = false, shown_ = false;
};

}  // namespace tests
