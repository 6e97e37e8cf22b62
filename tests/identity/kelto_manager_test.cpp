// The identity manager on its own: remember-me without a stored token, the
// login guard, the browser that is not there, the log wrappers, reading
// upgrade levels out of legacy records and the paging test aid.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "game/identity/kelto_manager.h"
#include "platform/settings/settings.h"
#include "sdk/kelto_core.h"
#include "tests/common/engine_fixture.h"
#include "tests/identity/identity_fixture.h"

namespace {

using identity_test::IdentityFixture;
using KeltoEntities::KeltoLegacyRecord;
using KeltoEntities::KeltoUser;
using KeltoEnums::LegacyRecordTypeEnum;
using tarnfell::identity::ItemPtr;
using tarnfell::identity::KeltoDNADefaultItem;
using tarnfell::identity::KeltoManager;

using ManagerTest = IdentityFixture;

// A failed remember-me is an ordinary outcome: it is logged, raises no login or design event, and
// leaves a manager with a working facade from which a login can still be started.
TEST_F(ManagerTest, RememberMeWithoutAStoredTokenStaysLoggedOutAndKeepsTheObject) {
  int logins = 0;
  KeltoManager::OnLoginProccessed.Add(this, [&] { ++logins; });
  KeltoManager& manager = MakeManager();

  EXPECT_TRUE(log.Contains("<color=red>[KELTO_MANAGER::ERROR]</color> - Remember me failed with error: "
                           "Failed to authenticate last user: No previous login found or token not provided"));
  EXPECT_FALSE(manager.isUserLoggedIn);
  EXPECT_EQ(logins, 0);
  EXPECT_TRUE(DesignEvents().empty());
  ASSERT_TRUE(manager.ownsFacade());
  EXPECT_EQ(manager.keltoCore->gameId(), "KeltoDemo");

  // The manager and the SDK's services object outlive a scene change.
  platform::Handle<KeltoManager> kept(manager);
  engine->RegisterScene("Other", [](platform::Engine& e) { e.CreateObject("Something"); });
  engine->LoadScene("Other");
  EXPECT_TRUE(kept);
  EXPECT_NE(engine->Find("KeltoServices"), nullptr);
}

TEST_F(ManagerTest, StartLoginOpensThePageOnceUntilALoginReturns) {
  int requests = 0;
  KeltoManager::OnLoginRequest.Add(this, [&] { ++requests; });
  KeltoManager& manager = MakeManager();

  manager.StartLogin();
  manager.StartLogin();
  // Asserted because the next lines read opened[0].
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("success_url="), std::string::npos) << opened[0];
  EXPECT_NE(opened[0].find("game_id=KeltoDemo"), std::string::npos) << opened[0];
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(manager.loginIntentQueued);
  EXPECT_EQ(DesignEvents(), std::vector<std::string>{"Kelto Try Login"});

  // A finished login lets the next request through.
  manager.OnUserLoggedIn(KeltoUser("Dev", "dev@kelto.dev", "", "04ab"));
  // OnUserLoggedIn was called directly, with no browser involved. It clears the queued flag, which
  // is what lets the second page open below.
  EXPECT_FALSE(manager.loginIntentQueued);
  manager.StartLogin();
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(requests, 2);
}

// An absent key counts as 0, and any other value, negative ones included, silences the design
// event. The flag decides only the report: the login is queued in all four cases.
TEST_F(ManagerTest, TryLoginIsReportedWhileTheNewPlayerFlagIsZero) {
  const struct {
    std::optional<int> stored;
    bool reported;
  } cases[] = {{std::nullopt, true}, {0, true}, {1, false}, {-3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    // Clearing first keeps one pass's value from reaching the next, and makes the "absent" case
    // really absent.
    platform::Settings().DeleteAll();
    if (c.stored) platform::Settings().SetInt(KeltoManager::newPlayerKey, *c.stored);
    platform::SetUrlOpener([this](std::string_view url) {
      opened.emplace_back(url);
      return true;
    });
    // The comparison is by growth, so events recorded in earlier passes do not count towards this
    // one.
    const size_t before = DesignEvents().size();
    KeltoManager& manager = MakeManager();
    manager.StartLogin();
    const std::vector<std::string> events = DesignEvents();
    EXPECT_EQ(events.size() - before, c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_EQ(events.back(), "Kelto Try Login");
    }
    EXPECT_TRUE(manager.loginIntentQueued);
    platform::Destroy(manager.gameObject());
  }
}

TEST_F(ManagerTest, WithNoDisplayOrBrowserTheFailureIsLoggedOnceAndNothingIsPending) {
  const char* browser = std::getenv("BROWSER");
  // The value is copied into a string before unsetenv, as the pointer from getenv may not stay
  // valid once the environment changes.
  const std::optional<std::string> savedBrowser = browser ? std::optional<std::string>(browser) : std::nullopt;
  unsetenv("BROWSER");
  // With BROWSER unset, an empty opener and the desktop opener disallowed, StartLogin has no way
  // left to show a page.
  platform::SetUrlOpener({});
  platform::AllowDesktopOpener(false);
  int requests = 0;
  KeltoManager::OnLoginRequest.Add(this, [&] { ++requests; });

  KeltoManager& manager = MakeManager();
  for (int i = 0; i < 3; ++i) manager.StartLogin();
  MakeManager().StartLogin();  // another manager in the same run is told nothing new
  tests::Frames(*engine, 5);

  // Four attempts by two managers give one line, so the memory of having reported it is shared
  // across managers and not kept in each one.
  EXPECT_EQ(LogCount("there is no display or browser"), 1u);
  EXPECT_EQ(requests, 0);
  // A failed opening must not leave the flag set, or later StartLogin calls would be held back
  // waiting for a login that cannot return.
  EXPECT_FALSE(manager.loginIntentQueued);
  EXPECT_TRUE(DesignEvents().empty());

  // These settings belong to the whole process, so they are put back for later tests. BROWSER is
  // restored only if it was set before; otherwise it stays unset.
  platform::AllowDesktopOpener(true);
  if (savedBrowser) setenv("BROWSER", savedBrowser->c_str(), 1);
}

// A login arriving while the area is disallowed is dropped whole: no user, no event, no fetch,
// time still stopped, and the intent still queued.
TEST_F(ManagerTest, ALoginIsTakenOnlyInsideTheLoginArea) {
  const struct {
    bool allowed;
    bool taken;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.allowed);
    log.Clear();
    // Each pass listens on a free port of its own, so the second manager does not depend on the
    // first having released its port.
    KeltoConsts::ServicesEnv::HttpListenerUrl =
        "http://127.0.0.1:" + std::to_string(identity_test::FreePort()) + "/auth/";
    KeltoManager::loginAreaAllowed = c.allowed;
    int logins = 0;
    KeltoManager::OnLoginProccessed.Add(this, [&] { ++logins; });
    // Starting from 0 separates the outcomes: a login that is taken sets the scale to 1, a refused
    // one leaves it at 0.
    engine->SetTimeScale(0);
    KeltoManager& manager = MakeManager();
    manager.StartLogin();
    manager.OnUserLoggedIn(KeltoUser("Dev Player", "dev@kelto.dev", "", "04ab"));

    EXPECT_EQ(manager.isUserLoggedIn, c.taken);
    EXPECT_EQ(manager.loginIntentQueued, !c.taken);
    EXPECT_EQ(logins, c.taken ? 1 : 0);
    EXPECT_EQ(engine->timeScale(), c.taken ? 1.0f : 0.0f);
    EXPECT_EQ(manager.currentUser.Name, c.taken ? "Dev Player" : "");
    EXPECT_EQ(LogCount("<color=cyan>[KELTO_MANAGER::LOGIN]</color> - Login Success! User Dev Player") > 0, c.taken);
    // The fetch has started; with nothing answering, it waits for the avatars.
    EXPECT_EQ(manager.runningRoutineCount(), c.taken ? 1u : 0u);
    // The handler refers to logins, a variable of this pass, so it is removed before that variable
    // goes away.
    KeltoManager::OnLoginProccessed.Remove(this);
    platform::Destroy(manager.gameObject());
  }
}

TEST_F(ManagerTest, LogWrappersDecorateEveryLineAsInformation) {
  // The event name is put in upper case, and an empty one still leaves the "::" in the tag. Errors
  // have a fixed tag and take no event name.
  const struct {
    bool error;
    const char* data;
    const char* event;
    const char* line;
  } cases[] = {
      {false, "Avatar data fetched!", "avatars", "<color=cyan>[KELTO_MANAGER::AVATARS]</color> - Avatar data fetched!"},
      {false, "x", "Login", "<color=cyan>[KELTO_MANAGER::LOGIN]</color> - x"},
      {false, "", "", "<color=cyan>[KELTO_MANAGER::]</color> - "},
      {true, "boom", "", "<color=red>[KELTO_MANAGER::ERROR]</color> - boom"},
  };
  for (const auto& c : cases) {
    log.Clear();
    if (c.error)
      KeltoManager::LogError(c.data);
    else
      KeltoManager::LogInfo(c.data, c.event);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, c.line);
    // Errors go out at Info level as well, so only the red tag marks them; a search by log level
    // would not find them.
    EXPECT_EQ(lines[0].level, platform::LogLevel::Info);
  }
}

TEST_F(ManagerTest, ReadLegacyRecordFindsUpgradeLevelsOfThisGameOnly) {
  KeltoManager& manager = MakeManager("G");
  const auto record = [](std::string game, std::string data) {
    return KeltoLegacyRecord(LegacyRecordTypeEnum::Achievement, "1", std::move(game), std::move(data));
  };
  // The cases below refer to these records by position, counted from 0 along each row, so
  // inserting one shifts the expectations after it.
  manager.assetLegacyRecords = {
      record("G", "upgrade_3"),       record("G", "gun_upgrade"),    record("Other", "upgrade_5"),
      record("G", "kills_12"),        record("G", "upgrade_x"),      record("G", "upgrade_4_extra"),
      record("G", "upgrade"),         record("G", "upgrade_-2"),     record("G", "upgrade_7 "),
  };
  // Three outcomes are told apart. A number after the first underscore is the level, so
  // "upgrade_4_extra" gives 4 and "upgrade_-2" gives -2. Another game's record or one without
  // "upgrade" is passed over silently. An upgrade record with no clean number, such as
  // "gun_upgrade" or "upgrade_7 " with its trailing space, is an error, as are positions 9 and -1
  // outside the list.
  const struct {
    int position;
    std::optional<int> level;
    bool error;
  } cases[] = {
      {0, 3, false},  {1, std::nullopt, true}, {2, std::nullopt, false}, {3, std::nullopt, false},
      {4, std::nullopt, true}, {5, 4, false}, {6, std::nullopt, true}, {7, -2, false},
      {8, std::nullopt, true}, {9, std::nullopt, true}, {-1, std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    log.Clear();
    EXPECT_EQ(manager.ReadLegacyRecord(c.position), c.level);
    const auto lines = log.Lines();
    // Both lines are written even for a position outside the list, and the checks below index
    // them.
    ASSERT_GE(lines.size(), 2u);
    // First the item count, then the position, as bare numbers.
    EXPECT_EQ(lines[0].text, "0");
    EXPECT_EQ(lines[1].text, std::to_string(c.position));
    EXPECT_EQ(LogCount("Item upgrade level: ") > 0, c.level.has_value());
    if (c.level) {
      EXPECT_TRUE(log.Contains("Item upgrade level: " + std::to_string(*c.level)));
    }
    EXPECT_EQ(LogCount("[KELTO_MANAGER::ERROR]") > 0, c.error);
    // A record passed over silently adds nothing to the two opening lines.
    if (!c.level && !c.error) {
      EXPECT_EQ(lines.size(), 2u);
    }
  }
}

// Three items give 3 * 32 - 1 = 95 entries.
TEST_F(ManagerTest, ForcedFakeItemsRepeatTheListThirtyTwoTimesLessOne) {
  KeltoManager& manager = MakeManager();
  const std::vector<ItemPtr> items = {std::make_shared<KeltoDNADefaultItem>(), std::make_shared<KeltoDNADefaultItem>(),
                                      std::make_shared<KeltoDNADefaultItem>()};
  manager._userItems = items;
  manager.Debug_KeltoForceFakeItems();

  ASSERT_EQ(manager._userItems.size(), 3u * 32u - 1u);
  // Counting by address shows that the entries are the same three objects repeated, not copies; a
  // copy would add a key and break the size check.
  std::map<const KeltoDNADefaultItem*, int> seen;
  for (const ItemPtr& i : manager._userItems) ++seen[i.get()];
  ASSERT_EQ(seen.size(), 3u);
  int shortOne = 0;
  for (const ItemPtr& i : items) {
    // One item appears 31 times and the others 32, and 32 + 32 + 31 = 95. Which one falls short is
    // left open.
    EXPECT_TRUE(seen[i.get()] == 32 || seen[i.get()] == 31);
    shortOne += seen[i.get()] == 31;
  }
  EXPECT_EQ(shortOne, 1);

  // An empty list must stay empty: taking one away from 0 * 32 must not wrap round to a huge
  // count.
  manager._userItems.clear();
  manager.Debug_KeltoForceFakeItems();
  EXPECT_TRUE(manager._userItems.empty());
}

}  // namespace
