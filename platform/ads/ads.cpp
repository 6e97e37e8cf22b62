/*
 * Keeps one process-wide network and a flag saying whether it accepted a key, and passes the
 * game's requests on to it. Requests made before a successful Init are logged and go no further,
 * while the state queries simply answer false. The closing event lives apart from the network, so
 * its listeners remain when SetNetwork swaps the network.
 */
#include "platform/ads/ads.h"

#include "platform/ads/house_ads.h"
#include "platform/log/log.h"

namespace platform::Ads {
namespace {

struct State {
  std::unique_ptr<AdNetwork> network;
  bool initialised = false;
};

State& Current() {
  static State state;
  // Falls back to the house network on first use, so callers can use `network` without a null
  // check.
  if (!state.network) state.network = std::make_unique<HouseAdNetwork>();
  return state;
}

void Request(std::string_view what) { Log::Info("Adverts: " + std::string(what)); }

// Logs a request made before Init and tells the caller to drop it.
bool Dropped(std::string_view what) {
  if (Current().initialised) return false;
  Log::Info("Adverts: " + std::string(what) + " ignored: adverts are not initialised");
  return true;
}

}  // namespace

std::string MaskKey(std::string_view appKey) {
  // Short keys are starred out entirely, as four leading characters would reveal them: "abc"
  // becomes "*** (3 characters)", and "abcdefgh" becomes "abcd... (8 characters)".
  if (appKey.size() <= 4) return std::string(appKey.size(), '*') + " (" + std::to_string(appKey.size()) + " characters)";
  return std::string(appKey.substr(0, 4)) + "... (" + std::to_string(appKey.size()) + " characters)";
}

bool Init(std::string_view appKey) {
  State& s = Current();
  if (appKey.empty()) {
    Log::Warning("Adverts: init without an application key: adverts are off");
    // Clears an earlier success as well, so a later Init with an empty key turns adverts off.
    s.initialised = false;
    return false;
  }
  Request("init with key " + MaskKey(appKey));
  s.initialised = s.network->Init(std::string(appKey));
  if (!s.initialised) Log::Warning("Adverts: the network refused the application key");
  return s.initialised;
}

bool initialised() { return Current().initialised; }

void ShowBanner() {
  if (Dropped("banner")) return;
  Request("banner");
  Current().network->ShowBanner();
}

void HideBanner() {
  if (Dropped("banner hide")) return;
  Request("banner hide");
  Current().network->HideBanner();
}

bool bannerShown() { return Current().initialised && Current().network->bannerShown(); }

void LoadInterstitial() {
  if (Dropped("interstitial load")) return;
  Request("interstitial load");
  Current().network->LoadInterstitial();
}

bool IsInterstitialReady() { return Current().initialised && Current().network->IsInterstitialReady(); }

bool ShowInterstitial() {
  if (Dropped("interstitial")) return false;
  AdNetwork& n = *Current().network;
  // Checked before readiness, so a second request can't open another advert over the one on
  // screen.
  if (n.interstitialShown()) {
    Request("interstitial: one is already showing");
    return false;
  }
  if (!n.IsInterstitialReady()) {
    Request("interstitial: none ready");
    return false;
  }
  Request("interstitial: shown");
  n.ShowInterstitial();
  return true;
}

bool interstitialShown() { return Current().initialised && Current().network->interstitialShown(); }

Event<>& OnInterstitialClosed() {
  static Event<> event;
  return event;
}

void SetNetwork(std::unique_ptr<AdNetwork> network) {
  // The old network is destroyed here, so references from Network() no longer hold, and Init must
  // be called again.
  State& s = Current();
  s.network = network ? std::move(network) : std::make_unique<HouseAdNetwork>();
  s.initialised = false;
}

AdNetwork& Network() { return *Current().network; }

}  // namespace platform::Ads
