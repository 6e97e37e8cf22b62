// The advert hook: requests before a start are dropped, the key never shows
// in the log in full, an interstitial shows only when ready, and the house
// network's banner and interstitial as the player sees them.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/ads/ads.h"
#include "platform/ads/ads_config.h"
#include "platform/ads/house_ads.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/common/scratch.h"

namespace {

namespace Ads = platform::Ads;

// The advert state lives behind free functions and outlasts a single test, so the fixture resets
// the network both before and after. The members are already built when the constructor body runs,
// and still alive in the destructor body.
class AdsTest : public ::testing::Test {
 protected:
  AdsTest() { Ads::SetNetwork(nullptr); }
  ~AdsTest() override {
    // Listeners capture locals of the test by reference, and those are gone by now, so they are
    // removed before anything else can close an advert.
    Ads::OnInterstitialClosed().Clear();
    Ads::SetNetwork(nullptr);
  }
  // The cast to a reference throws std::bad_cast if another network is in use, so a wrong setup
  // fails at once.
  platform::HouseAdNetwork& house() { return dynamic_cast<platform::HouseAdNetwork&>(Ads::Network()); }

  platform::Engine engine;
  platform::CapturingLog log;
};

TEST_F(AdsTest, RequestsBeforeAStartAreLoggedAndDropped) {
  Ads::ShowBanner();
  Ads::LoadInterstitial();
  EXPECT_FALSE(Ads::ShowInterstitial());
  EXPECT_FALSE(Ads::bannerShown());
  EXPECT_TRUE(log.Contains("Adverts: banner ignored: adverts are not initialised"));
  EXPECT_TRUE(log.Contains("Adverts: interstitial ignored"));
  // An empty key is refused and leaves no trace: adverts stay uninitialised and no "Adverts"
  // object is created.
  EXPECT_FALSE(Ads::Init(""));
  EXPECT_FALSE(Ads::initialised());
  EXPECT_EQ(engine.Find("Adverts"), nullptr);
}

TEST_F(AdsTest, TheKeyIsLoggedShortened) {
  ASSERT_TRUE(Ads::Init("k3y-0123456789abcdef"));
  // Of the 20 characters the first four, "k3y-", are shown, followed by the length.
  EXPECT_TRUE(log.Contains("Adverts: init with key k3y-... (20 characters)"));
  EXPECT_FALSE(log.Contains("0123456789"));
  // A key of three characters would be given away whole by a four-character prefix, so none of it
  // is shown.
  EXPECT_EQ(Ads::MaskKey("abc"), "*** (3 characters)");
}

TEST_F(AdsTest, AnInterstitialShowsOnlyWhenReadyAndOnceAtATime) {
  ASSERT_TRUE(Ads::Init("key-1"));
  EXPECT_FALSE(Ads::ShowInterstitial());
  EXPECT_TRUE(log.Contains("Adverts: interstitial: none ready"));
  Ads::LoadInterstitial();
  EXPECT_TRUE(Ads::IsInterstitialReady());
  EXPECT_TRUE(Ads::ShowInterstitial());
  EXPECT_TRUE(Ads::interstitialShown());
  // Loading is allowed while one is showing, but a second show is refused until the first is
  // closed. The loaded one must survive both the refusal and the closing.
  Ads::LoadInterstitial();
  EXPECT_FALSE(Ads::ShowInterstitial());
  EXPECT_TRUE(log.Contains("Adverts: interstitial: one is already showing"));

  int closed = 0;
  Ads::OnInterstitialClosed().Add(this, [&] { ++closed; });
  platform::GameObject* close = house().closeButton().get();
  ASSERT_NE(close, nullptr);
  // Closes the advert the way a player does, through the button, which must notify the listener
  // exactly once.
  EXPECT_TRUE(close->GetComponent<platform::Button>()->Click());
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Ads::interstitialShown());
  EXPECT_TRUE(log.Contains("Adverts: interstitial closed"));
  // The one loaded meanwhile is still there.
  EXPECT_TRUE(Ads::ShowInterstitial());
}

// Drawn above every other canvas and kept across scene loads; the banner
// spans the bottom of the screen.
TEST_F(AdsTest, TheHouseBannerSpansTheBottomAboveEveryCanvas) {
  // The scene brings a canvas of its own, so the comparison of sorting orders below has something
  // to compare with.
  engine.RegisterScene("Next", [](platform::Engine& e) { e.CreateObject("Scene canvas").AddComponent<platform::Canvas>(); });
  ASSERT_TRUE(Ads::Init("key-1"));
  Ads::ShowBanner();
  platform::GameObject* root = engine.Find("Adverts");
  ASSERT_NE(root, nullptr);
  engine.LoadScene("Next");
  // Comparing pointers shows that the same object survived the scene load, not that a new one was
  // made under the same name.
  ASSERT_EQ(engine.Find("Adverts"), root);
  const auto* canvas = root->GetComponent<platform::Canvas>();
  for (const platform::Canvas* other : engine.FindObjectsOfType<platform::Canvas>())
    if (other != canvas) {
      EXPECT_GT(canvas->sortingOrder, other->sortingOrder);
    }
  platform::GameObject* banner = engine.Find("AdBanner");
  ASSERT_NE(banner, nullptr);
  platform::UiPlacement p;
  ASSERT_TRUE(platform::ResolvePlacement(*banner, {1080, 1920}, p));
  // On a screen of 1080 by 1920 the banner takes the full width and 150 units of height from y =
  // 0, which is the bottom edge here.
  EXPECT_EQ(p.rect, (platform::Rect{0, 0, 1080, 150}));
  Ads::HideBanner();
  // Hiding only deactivates the banner, so the pointer found earlier can still be used.
  EXPECT_FALSE(banner->activeSelf());
}

TEST(AdsConfigTest, TheKeyComesFromTheSettingsFile) {
  tests::ScratchDir dir;
  const auto file = dir.path() / "ads.json";
  // A missing file is not an error but gives an empty key, the one that Init refuses.
  EXPECT_EQ(platform::LoadAdsConfig(file).appKey, "");
  std::ofstream(file) << R"({"appKey": "abc123"})";
  EXPECT_EQ(platform::LoadAdsConfig(file).appKey, "abc123");

  // In turn: no JSON at all, JSON that is not an object, an object without "appKey", and a key
  // that is not a string. Unlike a missing file, each must throw.
  const char* broken[] = {"not json", "[1, 2]", R"({"key": "abc"})", R"({"appKey": 5})"};
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    std::ofstream(file, std::ios::trunc) << text;
    try {
      platform::LoadAdsConfig(file);
      // Reached only if nothing was thrown. An exception of another type passes the catch below
      // and fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const platform::AdsConfigError& e) {
      // The message must name the file, so that whoever reads it knows which one to correct.
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
  }
}

}  // namespace
