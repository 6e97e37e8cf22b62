// The login prompts: the call to action by level number and its one
// instance, the overlay's login one frame after start, at most once a run,
// and its hiding for the rest of the run.

#include <gtest/gtest.h>

#include "game/flow/game_manager.h"
#include "game/identity/kelto_login_cta.h"
#include "game/identity/kelto_login_overlay.h"
#include "game/identity/kelto_manager.h"
#include "game/scenes/common/identity_prompts.h"
#include "platform/resources/scene_values.h"
#include "platform/ui/canvas.h"
#include "tests/common/engine_fixture.h"
#include "tests/common/fake_page.h"
#include "tests/identity/identity_fixture.h"

namespace {

using identity_test::IdentityFixture;
using tarnfell::identity::KeltoLoginCTA;
using tarnfell::identity::KeltoLoginOverlay;
using tarnfell::identity::KeltoManager;

// Shares one "Menu" scene among the tests. The scene function reads withOverlay at every load, so
// a test can change it between two loads, and the handles then refer to what the latest load
// built.
class PromptsTest : public IdentityFixture {
 protected:
  PromptsTest() {
    // A scene as the menu carries it: the manager, the overlay, the panel.
    engine->RegisterScene("Menu", [this](platform::Engine& e) {
      e.CreateObject("KeltoManager", [](platform::GameObject& o) { o.AddComponent<KeltoManager>(); });
      // When the overlay is left out, the handle is not touched and keeps whatever it held before.
      if (withOverlay) overlay = tarnfell::BuildLoginOverlay(e, values);
      cta = tarnfell::BuildLoginCTA(e, values);
    });
  }
  // The level has to be set before the frame in which the call to action starts, since that is
  // when it decides whether to open.
  void SetLevel(int level) { tarnfell::GameManager::Level(level); }

  platform::SceneValues values = platform::SceneValues::Load("Identity");
  bool withOverlay = true;
  platform::Handle<KeltoLoginOverlay> overlay;
  platform::Handle<KeltoLoginCTA> cta;
};

TEST_F(PromptsTest, TheCallToActionOpensAtLevelsTwoAndTenForAPlayerWhoIsNotLoggedIn) {
  withOverlay = false;
  // Each opening level is tried with its neighbours, 1 and 3 around 2, 9 and 11 around 10, and
  // again with a logged-in player, for whom it stays closed.
  const struct {
    int level;
    bool loggedIn;
    bool opens;
  } cases[] = {{0, false, false}, {1, false, false}, {2, false, true},  {3, false, false}, {9, false, false},
               {10, false, true}, {11, false, false}, {2, true, false}, {10, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.loggedIn ? " logged in" : ""));
    engine.reset();
    identity_test::ResetIdentityStatics();
    engine = std::make_unique<platform::Engine>();
    // Scenes belong to the engine they were registered with, so the new engine needs its own
    // registration.
    engine->RegisterScene("Menu", [this](platform::Engine& e) {
      e.CreateObject("KeltoManager", [](platform::GameObject& o) { o.AddComponent<KeltoManager>(); });
      cta = tarnfell::BuildLoginCTA(e, values);
    });
    SetLevel(c.level);
    engine->LoadScene("Menu");
    // Setting the flag after the load is still in time, because the panel looks at it only at its
    // start in the next frame.
    if (c.loggedIn) KeltoManager::Instance()->isUserLoggedIn = true;
    EXPECT_FALSE(cta->contentObject->activeSelf()) << "closed until its start";
    tests::Frames(*engine, 1);
    EXPECT_EQ(cta->contentObject->activeSelf(), c.opens);
  }
}

TEST_F(PromptsTest, TheCallToActionsLoginClosesItAndStartsOneLogin) {
  // Without the overlay, the one page opened below can only come from the call to action's button,
  // not from an automatic login.
  withOverlay = false;
  SetLevel(2);
  engine->LoadScene("Menu");
  tests::Frames(*engine, 1);
  ASSERT_TRUE(cta->contentObject->activeSelf());
  cta->LoginBttn();
  EXPECT_FALSE(cta->contentObject->activeSelf());
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(KeltoManager::Instance()->loginIntentQueued);
}

TEST_F(PromptsTest, ASecondCallToActionInTheSceneRemovesItsOwnObject) {
  withOverlay = false;
  engine->LoadScene("Menu");
  // Copied because the second load below assigns cta again; this handle must go on referring to
  // the first panel to show that it is gone.
  platform::Handle<KeltoLoginCTA> first = cta;
  // No frame runs before the checks, so the duplicate has to be gone by the time the build
  // returns, leaving an empty handle.
  const platform::Handle<KeltoLoginCTA> second = tarnfell::BuildLoginCTA(*engine, values);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_EQ(KeltoLoginCTA::instance, first);
  EXPECT_EQ(engine->FindObjectsOfType<KeltoLoginCTA>(true).size(), 1u);
  // A new scene's panel takes over once the old one is gone.
  engine->LoadScene("Menu");
  EXPECT_FALSE(first);
  EXPECT_TRUE(cta);
  EXPECT_EQ(KeltoLoginCTA::instance, cta);
}

TEST_F(PromptsTest, TheOverlayLogsInOneFrameAfterItsStartAndOnlyOnceARun) {
  engine->LoadScene("Menu");
  tests::Frames(*engine, 1);  // starts
  EXPECT_TRUE(opened.empty());
  tests::Frames(*engine, 1);  // one frame later
  ASSERT_EQ(opened.size(), 1u);

  // The login is pending: the next scene's overlay opens nothing.
  engine->LoadScene("Menu");
  // An overlay asks for its login by the second frame, so five frames would be enough to expose a
  // second page.
  tests::Frames(*engine, 5);
  EXPECT_EQ(opened.size(), 1u);

}

TEST_F(PromptsTest, ADismissedOverlayStaysHiddenInLaterScenesAndStillLogsIn) {
  engine->LoadScene("Menu");
  // Hidden before any frame has run, so the automatic login has not started yet and must still
  // come afterwards.
  overlay->HideScreen();
  tests::Frames(*engine, 2);
  EXPECT_FALSE(overlay->loginOverlayCanvas->enabled());
  EXPECT_EQ(opened.size(), 1u) << "the automatic login runs behind a hidden overlay";
  engine->LoadScene("Menu");
  EXPECT_FALSE(overlay->loginOverlayCanvas->enabled()) << "hidden from its creation";
}

TEST_F(PromptsTest, ALoginHidesTheOverlayForTheRestOfTheRun) {
  engine->LoadScene("Menu");
  tests::Frames(*engine, 2);
  // Visible until now, which ties the hiding below to the login and not to an earlier state.
  ASSERT_TRUE(overlay->loginOverlayCanvas->enabled());
  KeltoManager::Instance()->OnUserLoggedIn(KeltoEntities::KeltoUser("Dev", "", "", "04ab"));
  EXPECT_FALSE(overlay->loginOverlayCanvas->enabled());
  EXPECT_TRUE(KeltoLoginOverlay::isHidden);

  engine->LoadScene("Menu");  // the manager lives on, logged in
  EXPECT_FALSE(overlay->loginOverlayCanvas->enabled());
  tests::Frames(*engine, 3);
  EXPECT_EQ(opened.size(), 1u) << "logged in: no automatic login";
}

TEST_F(PromptsTest, ALoginThatCameBeforeTheOverlayHidesIt) {
  withOverlay = false;
  engine->LoadScene("Menu");
  // No overlay exists to hear this login. The one built by the next load has to learn of it from
  // state that outlived the event.
  KeltoManager::Instance()->OnUserLoggedIn(KeltoEntities::KeltoUser("Dev", "", "", "04ab"));
  withOverlay = true;
  engine->LoadScene("Menu");  // the manager lives on, logged in
  ASSERT_TRUE(overlay);
  EXPECT_FALSE(overlay->loginOverlayCanvas->enabled());
  // One frame more than an automatic login needs to open its page.
  tests::Frames(*engine, 3);
  EXPECT_TRUE(opened.empty());
}

TEST_F(PromptsTest, InAWebPageTheOverlayLeavesForTheLoginPageOnlyWhenTapped) {
  // The page is declared before the guard that puts it in use, so the guard is destroyed first and
  // never outlives the page it refers to.
  tests::FakePage page("http://127.0.0.1:8080/?store=a");
  const tests::PageInUse inUse(page);
  engine->LoadScene("Menu");
  tests::Frames(*engine, 5);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(overlay->loginOverlayCanvas->enabled());
  overlay->LoginBttn();
  ASSERT_EQ(opened.size(), 1u);
  // "%3D" is an encoded equals sign: the state parameter travels inside the value of another
  // parameter, so it appears here in escaped form.
  EXPECT_NE(opened[0].find("state%3D"), std::string::npos) << opened[0];
}

}  // namespace
