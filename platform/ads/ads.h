#pragma once
// Adverts: the narrow hook through which the game reaches an advert network.
// The game starts the network with its application key, keeps a banner at
// the bottom of the screen and asks for an interstitial advert, which shows
// only when one is ready; nothing waits for an advert. Every request is
// logged ("Adverts: ..."), with the key shortened.
//
// The network in use is our own house network (see house_ads.h) unless
// SetNetwork puts another in place. Requests before a successful Init are
// logged and dropped.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/event.h"

namespace platform {

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  // False when the network cannot start with this key.
  virtual bool Init(const std::string& appKey) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool bannerShown() const = 0;
  // Starts fetching an interstitial; it may be ready at once or later.
  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() const = 0;
  // Shows the ready interstitial (callers check readiness first). The
  // network raises Ads::OnInterstitialClosed when the player closes it.
  virtual void ShowInterstitial() = 0;
  virtual bool interstitialShown() const = 0;
};

namespace Ads {
bool Init(std::string_view appKey);
bool initialised();
void ShowBanner();
void HideBanner();
bool bannerShown();
void LoadInterstitial();
bool IsInterstitialReady();
// Shows an interstitial if one is ready; returns whether it did.
bool ShowInterstitial();
bool interstitialShown();
// Raised once each time a shown interstitial is closed.
Event<>& OnInterstitialClosed();

// The key as logged: its first four characters and its length.
std::string MaskKey(std::string_view appKey);

// Puts a network in place (nullptr: the house network) and forgets the
// previous Init.
void SetNetwork(std::unique_ptr<AdNetwork> network);
AdNetwork& Network();
}  // namespace Ads

}  // namespace platform
