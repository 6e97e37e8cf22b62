// The login cards (the overlay and the identity panel) show the login's real
// state: logging in with a cancel, unavailable here with the reason, failed
// with a retry, and logged in; "Not now" also ends the pending login; and an
// issuer that never answers holds no frame and no login.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "game/identity/kelto_login_overlay.h"
#include "game/identity/kelto_manager.h"
#include "game/identity/kelto_ui_controller.h"
#include "game/scenes/common/identity_object.h"
#include "game/scenes/common/identity_prompts.h"
#include "platform/resources/scene_values.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "sdk/auth/token_store.h"
#include "sdk/kelto_core.h"
#include "tests/common/engine_fixture.h"
#include "tests/common/port_squatter.h"
#include "tests/identity/inventory_fixture.h"
#include "tests/integration/frame_pump.h"

namespace {

using identity_test::IdentityFixture;
using tarnfell::identity::KeltoLoginOverlay;
using tarnfell::identity::KeltoManager;
using tarnfell::identity::KeltoUIController;
using tarnfell::identity::LoginState;

// What the cards show.
struct Shown {
  std::string overlay, overlayButton;  // the overlay's message and main button
  bool panelLogin = false;             // the panel's "Kelto login" button
  std::string panel, panelDetail;      // else its state card
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Shown& s) {
  return o << "{overlay \"" << s.overlay << "\" [" << s.overlayButton << "], panel "
           << (s.panelLogin ? "login button" : "\"" + s.panel + "\" / \"" + s.panelDetail + "\"") << "}";
}

class LoginCardTest : public IdentityFixture {
 protected:
  LoginCardTest() {
    engine->RegisterScene("Menu", [this](platform::Engine& e) {
      tarnfell::BuildIdentityObject(e, values, identity_test::ItemPreviewPrefab());
      overlay = tarnfell::BuildLoginOverlay(e, values);
    });
  }
  ~LoginCardTest() override {
    platform::AllowDesktopOpener(true);
    if (!touchedBrowser_) return;
    if (savedBrowser_)
      setenv("BROWSER", savedBrowser_->c_str(), 1);
    else
      unsetenv("BROWSER");
  }
  // No $BROWSER, no desktop opener: nowhere to show the page.
  void NoBrowser() {
    if (const char* b = std::getenv("BROWSER")) savedBrowser_ = b;
    touchedBrowser_ = true;
    unsetenv("BROWSER");
    platform::SetUrlOpener({});
    platform::AllowDesktopOpener(false);
  }
  // The menu, two frames on: the overlay has asked for its login.
  KeltoManager& Menu() {
    engine->LoadScene("Menu");
    tests::Frames(*engine, 2);
    return *KeltoManager::Instance();
  }

  Shown Now() const {
    const KeltoUIController* c = KeltoUIController::Instance();
    Shown s;
    s.overlay = overlay->messageText->text;
    s.overlayButton = overlay->loginLabel->text;
    s.panelLogin = c->loginBttn->activeSelf();
    if (c->loadingBttn->activeSelf()) {
      s.panel = c->loadingLabel->text;
      s.panelDetail = c->loadingDetail->text;
    }
    return s;
  }

  platform::SceneValues values = platform::SceneValues::Load("Identity");
  platform::Handle<KeltoLoginOverlay> overlay;
  std::optional<std::string> savedBrowser_;
  bool touchedBrowser_ = false;
};

TEST_F(LoginCardTest, WithNowhereToShowThePageTheCardsSayLoginIsUnavailableAndWhy) {
  NoBrowser();
  KeltoManager& manager = Menu();
  const std::string why = "there is no display or browser to show the login page in";
  EXPECT_EQ(manager.loginState, LoginState::Unavailable);
  EXPECT_EQ(Now(), (Shown{"Login unavailable here: " + why, "Retry", false, "Login unavailable here", why}));
  // "Not now" closes the overlay; the panel keeps telling the truth, and
  // another try says the same thing instead of "Logging in..." for ever.
  overlay->Dismiss();
  EXPECT_FALSE(overlay->loginOverlayCanvas->enabled());
  KeltoUIController::Instance()->LoginCardPressed();
  tests::Frames(*engine, 2);
  EXPECT_EQ(Now().panel, "Login unavailable here");
  EXPECT_FALSE(manager.loginIntentQueued);
}

TEST_F(LoginCardTest, ABrowserProgramThatCannotShowThePageMakesLoginUnavailable) {
  // As xdg-open does on a desktop without a browser: it starts, and exits with an error.
  NoBrowser();
  setenv("BROWSER", "false", 1);
  KeltoManager& manager = Menu();
  ASSERT_TRUE(integration::PumpUntil(*engine, [&] { return manager.loginState != LoginState::LoggingIn; }, 20));
  const std::string why = "no browser could show the login page: false exited with status 1";
  EXPECT_EQ(Now(), (Shown{"Login unavailable here: " + why, "Retry", false, "Login unavailable here", why}));
  EXPECT_FALSE(manager.loginIntentQueued);
  EXPECT_FALSE(manager.keltoCore->auth()->listening());
}

TEST_F(LoginCardTest, LoggingInOffersACancelAndNotNowEndsThePendingLogin) {
  KeltoManager& manager = Menu();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(Now(), (Shown{"Logging in...\nFinish the login in your browser.", "Cancel", false, "Logging in...", "Cancel"}));

  overlay->Dismiss();  // "Not now"
  EXPECT_FALSE(overlay->loginOverlayCanvas->enabled());
  EXPECT_FALSE(manager.loginIntentQueued);
  EXPECT_FALSE(manager.keltoCore->auth()->loginPending());
  EXPECT_FALSE(manager.keltoCore->auth()->listening());
  EXPECT_TRUE(Now().panelLogin);

  // The panel's login works again, and its card cancels.
  manager.StartLogin();
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(Now().panel, "Logging in...");
  KeltoUIController::Instance()->LoginCardPressed();
  EXPECT_EQ(manager.loginState, LoginState::LoggedOut);
  EXPECT_TRUE(Now().panelLogin);
}

TEST_F(LoginCardTest, ALoginThatEndsWithoutAUserOffersARetry) {
  KeltoConsts::ServicesEnv::LoginTimeoutSeconds = 0.2;
  KeltoManager& manager = Menu();
  ASSERT_TRUE(integration::PumpUntil(*engine, [&] { return manager.loginState == LoginState::Failed; }, 20));
  EXPECT_EQ(Now(), (Shown{"Login failed: no login came back within 0.2 s", "Retry", false, "Login failed", "Retry"}));
  EXPECT_FALSE(manager.loginIntentQueued);
  overlay->PrimaryBttn();  // Retry
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(manager.loginState, LoginState::LoggingIn);
}

TEST_F(LoginCardTest, AReturnPortThatIsTakenMakesLoginUnavailableNamingTheAddress) {
  const std::string url = KeltoConsts::ServicesEnv::HttpListenerUrl;
  const int port = std::stoi(url.substr(url.rfind(':') + 1));
  tests::PortSquatter squatter(port);
  ASSERT_TRUE(squatter.bound());
  KeltoManager& manager = Menu();
  squatter.Release();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(manager.loginState, LoginState::Unavailable);
  EXPECT_NE(Now().overlay.find("127.0.0.1:" + std::to_string(port)), std::string::npos) << Now();
  EXPECT_EQ(Now().overlayButton, "Retry");
  // With the port free again, the retry logs in.
  overlay->PrimaryBttn();
  EXPECT_EQ(manager.loginState, LoginState::LoggingIn);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(LoginCardTest, ALoginShowsLoggedIn) {
  KeltoManager& manager = Menu();
  manager.OnUserLoggedIn(KeltoEntities::KeltoUser("Dev", "", "", "04ab"));
  EXPECT_EQ(manager.loginState, LoginState::LoggedIn);
  EXPECT_EQ(Now().panel, "Logged in");
  EXPECT_FALSE(overlay->loginOverlayCanvas->enabled());
}

TEST_F(LoginCardTest, AnIssuerThatNeverAnswersHoldsNoFrameAndRememberMeFailsAtTheRequestTimeout) {
  // It takes the connection and never answers.
  const int port = identity_test::FreePort();
  tests::PortSquatter squatter(port, 16);
  ASSERT_TRUE(squatter.bound());
  KeltoConsts::ServicesEnv::AuthJwksUrl = "http://127.0.0.1:" + std::to_string(port) + "/jwks.json";
  KeltoConsts::ServicesEnv::RequestTimeoutSeconds = 3;
  // A well-formed ES256 token, so that checking it needs the key set.
  KeltoServices::TokenStore::Save("KeltoDemo", "eyJhbGciOiJFUzI1NiIsImtpZCI6ImsifQ.e30.AAAA");

  engine->LoadScene("Menu");
  KeltoManager& manager = *KeltoManager::Instance();
  tests::Frames(*engine, 30);  // each frame returns while the issuer holds the request
  EXPECT_TRUE(manager.rememberMePending);
  EXPECT_TRUE(opened.empty()) << "the overlay's login did not wait for remember-me";

  ASSERT_TRUE(integration::PumpUntil(*engine, [&] { return !manager.rememberMePending; }, 30));
  EXPECT_EQ(LogCount("Remember me failed with error"), 1u);
  tests::Frames(*engine, 2);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(manager.loginState, LoginState::LoggingIn);
}

}  // namespace
