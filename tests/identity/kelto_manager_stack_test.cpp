// The identity manager against the development stack: remember-me during
// creation, the fetch of avatars then items with every asset's legacy
// records, a browser login through the issuer's page, a second manager from
// a scene load, and a legacy record written and read back.

#include <gtest/gtest.h>

#include <future>
#include <set>

#include "game/identity/kelto_manager.h"
#include "game/scenes/common/identity_prompts.h"
#include "platform/resources/scene_values.h"
#include "sdk/kelto_core.h"
#include "tests/common/engine_fixture.h"
#include "tests/identity/identity_stack.h"

namespace {

using identity_test::StackFixture;
using tarnfell::identity::KeltoManager;

using ManagerStackTest = StackFixture;

// Saving the token straight to the store, where the next test calls RememberLogin, is what leaves
// the login pending after the load: here isUserLoggedIn is still false once LoadScene returns,
// there it is true as soon as the manager exists. Both paths must end in the same single login.
TEST_F(ManagerStackTest, WithAStoredTokenButNoKeySetYetTheLoginComesOnceItIsFetchedAndTheOverlayWaitsForIt) {
  KeltoServices::TokenStore::Save("KeltoDemo", TokenFor("dev"));
  const platform::SceneValues values = platform::SceneValues::Load("Identity");
  // Manager and overlay share the scene on purpose. The overlay starts a login by itself shortly
  // after its start, so it would open a page while remember-me is still pending if it did not
  // wait.
  engine->RegisterScene("Menu", [&](platform::Engine& e) {
    e.CreateObject("KeltoManager", [](platform::GameObject& o) { o.AddComponent<KeltoManager>(); });
    tarnfell::BuildLoginOverlay(e, values);
  });
  int logins = 0;
  // Subscribed before the scene loads, so that a login reported as early as the manager's creation
  // would still be counted.
  KeltoManager::OnLoginProccessed.Add(this, [&] { ++logins; });
  engine->LoadScene("Menu");
  KeltoManager& manager = *KeltoManager::Instance();
  // Nothing waited on the issuer during creation.
  EXPECT_FALSE(manager.isUserLoggedIn);
  ASSERT_TRUE(Pump([&] { return manager.isUserLoggedIn; }));
  // A few frames beyond the login give the overlay time to act and a repeated login event time to
  // arrive, so the checks on one login and no page mean something.
  tests::Frames(*engine, 3);
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(manager.currentUser.Name, "Dev Player");
  // The overlay's own login waited for remember-me, so no page opened.
  EXPECT_TRUE(opened.empty());
}

TEST_F(ManagerStackTest, WithAStoredTokenTheWholeLoginRunsDuringCreation) {
  RememberLogin("dev");
  int logins = 0, avatarLists = 0, itemLists = 0;
  // These handlers must be in place before MakeManager, because the login event fires inside it;
  // added afterwards, logins would stay 0.
  KeltoManager::OnLoginProccessed.Add(this, [&] { ++logins; });
  KeltoManager::OnAvatarListFetch.Add(this, [&] { ++avatarLists; });
  KeltoManager::OnItemListFetch.Add(this, [&] { ++itemLists; });

  KeltoManager& manager = MakeManager();
  // All of it before the first frame.
  EXPECT_TRUE(manager.isUserLoggedIn);
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(DesignEvents(), std::vector<std::string>{"Kelto Login Success"});
  EXPECT_EQ(manager.currentUser.Name, "Dev Player");
  EXPECT_TRUE(log.Contains("<color=cyan>[KELTO_MANAGER::LOGIN]</color> - Login Success! User Dev Player"));
  // The player-info routine has asked for the avatars and waits for them.
  EXPECT_EQ(manager.runningRoutineCount(), 1u);
  // The step flag is still down because the avatar reply has not been handled yet; the items are
  // asked for only after the avatars.
  EXPECT_FALSE(manager.playerInfoGetStep);
  EXPECT_TRUE(opened.empty());

  // Waiting for the item list is enough for both lists, since the avatar list comes first. The ten
  // legacy reads are one for each of this player's items.
  ASSERT_TRUE(Pump([&] { return itemLists == 1 && LegacyReads("item") == 10; }));
  EXPECT_EQ(avatarLists, 1);
  EXPECT_EQ(DesignEvents(),
            (std::vector<std::string>{"Kelto Login Success", "Kelto Player Info Retrieved"}));
}

TEST_F(ManagerStackTest, FetchesAvatarsThenItemsAndEveryAssetsLegacyRecords) {
  // The players cover both lists filled, items without avatars, and nothing at all. The last still
  // has to raise both list events and finish the player info.
  const struct {
    const char* player;
    size_t avatars, items;
  } cases[] = {{"dev", 5, 10}, {"bulk", 0, 20}, {"empty", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.player);
    // Each pass plays a separate run. The old engine goes first, taking its manager with it, then
    // the statics are reset, and only then does a new engine start; otherwise the next player
    // would meet the previous player's manager.
    engine.reset();
    identity_test::ResetIdentityStatics();
    engine = std::make_unique<platform::Engine>();
    // Read and log counts add up across passes. Without clearing them, the second player would
    // start with the first one's 5 avatar reads where 0 are expected.
    legacyProxy->ClearCalls();
    log.Clear();
    RememberLogin(c.player);

    std::vector<std::string> order;
    KeltoManager::OnAvatarListFetch.Add(this, [&] { order.push_back("avatars"); });
    KeltoManager::OnItemListFetch.Add(this, [&] { order.push_back("items"); });
    KeltoManager& manager = MakeManager();
    ASSERT_TRUE(manager.isUserLoggedIn);
    // The wait accepts more reads than expected so that a surplus ends it instead of hanging it;
    // the exact counts are checked after the settling time. For the player without items, 0 reads
    // satisfy it and only the two events matter.
    ASSERT_TRUE(Pump([&] { return order.size() == 2 && LegacyReads("item") >= c.items; }));
    integration::PumpFor(*engine, 0.3);  // nothing more comes

    EXPECT_EQ(order, (std::vector<std::string>{"avatars", "items"}));
    ASSERT_EQ(manager._userAvatars.size(), c.avatars);
    ASSERT_EQ(manager._userItems.size(), c.items);
    EXPECT_EQ(LegacyReads("avatar"), c.avatars);
    EXPECT_EQ(LegacyReads("item"), c.items);
    EXPECT_TRUE(log.Contains("<color=cyan>[KELTO_MANAGER::INFO]</color> - User Avatar count: " +
                             std::to_string(c.avatars)));
    EXPECT_TRUE(log.Contains("<color=cyan>[KELTO_MANAGER::INFO]</color> - User record count: " +
                             std::to_string(c.items)));
    EXPECT_EQ(LogCount("[KELTO_MANAGER::AVATARS]</color> - Avatar info :: "), c.avatars);
    EXPECT_EQ(LogCount("[KELTO_MANAGER::ITEMS]</color> - Item info :: "), c.items);
    // One line is logged per asset, avatars and items together, even when it has no records: 5 +
    // 10 = 15 lines for the first player, 20 for the second and none for the third.
    EXPECT_EQ(LogCount("[KELTO_MANAGER::LEGACY]</color> - Total legacy count: 0"), c.avatars + c.items);
    EXPECT_EQ(DesignEvents().back(), "Kelto Player Info Retrieved");

    // The records decode through the game's avatar record and the item filter.
    const auto& player = stack().Player(c.player);
    for (size_t i = 0; i < c.avatars; ++i) {
      const auto& want = player["avatars"][i]["values"];
      EXPECT_EQ(manager._userAvatars[i]->mask.value_or(""), want["mask"].get<std::string>());
      EXPECT_EQ(manager._userAvatars[i]->hat.value_or(""), want["hat"].get<std::string>());
    }
    for (size_t i = 0; i < c.items; ++i)
      EXPECT_EQ(manager._userItems[i]->classical_element.value_or(""),
                player["items"][i]["values"]["classical_element"].get<std::string>());
    // Both handlers refer to this pass's order vector, which ends with the loop body, so they must
    // come off before the next pass. Remove finds them by the same key that Add was given.
    KeltoManager::OnAvatarListFetch.Remove(this);
    KeltoManager::OnItemListFetch.Remove(this);
  }
}

TEST_F(ManagerStackTest, ABrowserLoginThroughTheIssuersPageOpensItOnceAndIsRememberedNextRun) {
  int requests = 0;
  KeltoManager::OnLoginRequest.Add(this, [&] { ++requests; });
  KeltoManager& manager = MakeManager();
  ASSERT_FALSE(manager.isUserLoggedIn);
  // With game time stopped, the login has to finish without it, and the later check for 1.0 shows
  // that the login sets time running again.
  engine->SetTimeScale(0);

  // The second call arrives while the first login is pending and must be absorbed: one page and
  // one request event for two calls.
  manager.StartLogin();
  manager.StartLogin();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(requests, 1);

  // The browser: the page, the player's choice, then the issuer's redirect
  // to the game's loopback listener with the token.
  const std::string back = identity_test::SignInOnThePage(opened[0], "other");
  ASSERT_EQ(back.rfind(KeltoConsts::ServicesEnv::HttpListenerUrl, 0), 0u) << back;
  // The listener answers once the game has checked the token, in a frame.
  auto answer = std::async(std::launch::async, [back] { return integration::HttpRequest("GET", back); });
  // Frames have to run here while the request waits on its own thread. Calling answer.get() first
  // would block the thread that the listener depends on, and neither side would finish.
  ASSERT_TRUE(Pump([&] { return manager.isUserLoggedIn; }));
  const auto page = answer.get();
  EXPECT_EQ(page.status, 200) << page.body;
  EXPECT_NE(page.body.find("You are logged in"), std::string::npos) << page.body;
  EXPECT_FALSE(manager.loginIntentQueued);
  EXPECT_EQ(manager.currentUser.Name, "Other Player");
  EXPECT_EQ(engine->timeScale(), 1.0f);
  ASSERT_TRUE(Pump([&] { return manager._userItems.size() == 2; }));
  EXPECT_EQ(manager._userAvatars.size(), 2u);
  EXPECT_EQ(opened.size(), 1u);

  // The next run logs the same player in from the stored token.
  engine.reset();
  // Only the engine and the statics are reset. The stored token survives, which is what lets the
  // next manager log in without a page.
  identity_test::ResetIdentityStatics();
  engine = std::make_unique<platform::Engine>();
  KeltoManager& next = MakeManager();
  EXPECT_TRUE(next.isUserLoggedIn);
  EXPECT_EQ(next.currentUser.Name, "Other Player");
}

TEST_F(ManagerStackTest, ASecondManagerFromASceneLoadLeavesTheLivingFacadeAndUserAlone) {
  engine->RegisterScene("Menu", [](platform::Engine& e) {
    e.CreateObject("KeltoManager", [](platform::GameObject& o) { o.AddComponent<KeltoManager>(); });
    e.CreateObject("MenuThing");
  });
  RememberLogin("dev");
  int logins = 0;
  KeltoManager::OnLoginProccessed.Add(this, [&] { ++logins; });
  engine->LoadScene("Menu");
  KeltoManager* living = KeltoManager::Instance();
  ASSERT_NE(living, nullptr);
  ASSERT_TRUE(living->isUserLoggedIn);
  // The raw address is kept only for comparison: a facade rebuilt by the second load would show up
  // as a different pointer.
  const KeltoServices::KeltoCore* facade = living->keltoCore.get();
  // The items must have arrived before the second load, so that finding 10 at the end shows that
  // the list was left alone.
  ASSERT_TRUE(Pump([&] { return living->_userItems.size() == 10; }));

  // Another player's token is stored now: a manager that logged in again
  // would take that user.
  RememberLogin("other");
  engine->LoadScene("Menu");
  tests::Frames(*engine, 2);

  EXPECT_EQ(KeltoManager::Instance(), living);
  EXPECT_EQ(living->keltoCore.get(), facade);
  EXPECT_EQ(living->currentUser.Name, "Dev Player");
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(engine->FindObjectsOfType<KeltoManager>(true).size(), 1u);
  size_t services = 0;
  // Each match adds 1. A second manager that had set up its own services before leaving would make
  // this 2.
  for (platform::GameObject* o : engine->AllObjects()) services += o->name() == "KeltoServices";
  EXPECT_EQ(services, 1u);
  EXPECT_EQ(living->_userItems.size(), 10u);
}

TEST_F(ManagerStackTest, AnUpgradeRecordAddedToAnItemIsReadBackAsItsLevel) {
  RememberLogin("dev");
  KeltoManager& manager = MakeManager();
  ASSERT_TRUE(Pump([&] { return manager._userItems.size() == 10 && LegacyReads("item") == 10; }));
  // One line for each of the 5 avatars and 10 items shows that the opening replies have been
  // handled, not just requested. A late one could otherwise be mistaken for the answer to the read
  // below.
  ASSERT_TRUE(Pump([&] { return LogCount("Total legacy count") == 15; }));
  ASSERT_TRUE(manager.assetLegacyRecords.empty());

  manager.AddLegacyRecord(manager._userItems[3], "upgrade_7");
  // The write is asynchronous, so the read waits for its confirmation; sent at once, it could
  // overtake the write and find nothing.
  ASSERT_TRUE(Pump([&] { return log.Contains("Legacy record created"); }));
  manager.GetLegacyRecords(manager._userItems[3]);
  ASSERT_TRUE(Pump([&] { return !manager.assetLegacyRecords.empty(); }));

  ASSERT_EQ(manager.assetLegacyRecords.size(), 1u);
  EXPECT_EQ(manager.assetLegacyRecords[0].gameAddress, "KeltoDemo");
  EXPECT_EQ(manager.assetLegacyRecords[0].assetId, stack().Player("dev")["items"][3]["tokenId"].get<std::string>());
  // The argument is an index into assetLegacyRecords, and the result is the number in the record's
  // text: "upgrade_7" gives 7.
  EXPECT_EQ(manager.ReadLegacyRecord(0), 7);
  EXPECT_TRUE(log.Contains("Item upgrade level: 7"));
}

}  // namespace
