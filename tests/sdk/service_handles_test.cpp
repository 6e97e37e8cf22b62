// The services' public handles: what they forward, the faults they raise as
// kelto::Error, and what they do once the facade and its engine are gone.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kelto/kelto.h"
#include "platform/engine/engine.h"
#include "sdk/auth/kelto_auth.h"
#include "sdk/kelto_core.h"
#include "sdk/services/kelto_legacy_service.h"
#include "sdk/services_env.h"
#include "tests/common/scratch.h"

namespace {

using KeltoEntities::KeltoLegacyRecord;
using KeltoEntities::KeltoUser;
using KeltoEntities::DNA::KeltoDNADefaultAvatar;
using KeltoServices::KeltoCore;
using KeltoServices::DNA::KeltoDNAFilter;

class ServiceHandles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The facade brings an engine of its own, so none may be left over from an earlier test.
    ASSERT_EQ(platform::Engine::TryCurrent(), nullptr);
    KeltoConsts::ServicesEnv::ResetToDefaults();
  }
  void TearDown() override { KeltoConsts::ServicesEnv::ResetToDefaults(); }
  tests::ScratchData data_;
};

// Expects `call` to throw a kelto::Error of `kind` found in `where`.
template <class F>
void ExpectError(F call, kelto::ErrorKind kind, const std::string& where) {
  // The kind and the place must both match exactly. An exception of another type is not caught
  // here and fails the test through the test framework.
  try {
    call();
    ADD_FAILURE() << "no error";
  } catch (const kelto::Error& e) {
    EXPECT_EQ(e.kind(), kind) << e.what();
    EXPECT_EQ(e.where(), where) << e.what();
  }
}

TEST_F(ServiceHandles, TokenIdsRoundTripInDecimalAndAnythingElseIsMalformed) {
  KeltoCore core("KeltoDemo", false);
  auto contracts = core.smartContractHandle();
  // Any shared object will do as an asset here; the table only ties it to an id.
  auto record = std::make_shared<int>(1);
  // "-1" is the answer for an asset without an id, null included, and so it cannot be accepted as
  // an id below.
  EXPECT_EQ(contracts.GetAssetId(record), "-1");
  EXPECT_EQ(contracts.GetAssetId(nullptr), "-1");

  // The largest 256-bit id survives the trip; the facade sees the same entry.
  const std::string largest =
      "115792089237316195423570985008687907853269984665640564039457584007913129639935";
  // This is 2^256 - 1. The last entry of the bad list is one higher, 2^256, and no longer fits.
  contracts.AddAssetToIdTable(record, largest);
  EXPECT_EQ(contracts.GetAssetId(record), largest);
  EXPECT_EQ(core.GetAssetId(record), largest);
  EXPECT_EQ(contracts.assetIdTableSize(), 1u);

  // In turn: nothing, a sign, hexadecimal, a trailing space, an exponent, and a number one too
  // large.
  const std::vector<std::string> bad = {"", "-1", "0x1f", "7 ", "1e3",
                                        "115792089237316195423570985008687907853269984665640564039457584007913129639936"};
  for (const std::string& id : bad) {
    SCOPED_TRACE(id);
    // A new object in each round, so an id stored in spite of the error would show up as something
    // other than "-1".
    auto other = std::make_shared<int>(2);
    ExpectError([&] { contracts.AddAssetToIdTable(other, id); }, kelto::ErrorKind::Malformed, "token id");
    EXPECT_EQ(contracts.GetAssetId(other), "-1");
    // Set by both callbacks: a malformed id is thrown at the caller and must not be reported
    // through the failure callback as well.
    bool called = false;
    ExpectError(
        [&] {
          contracts.GetAvatar<KeltoDNADefaultAvatar>(
              KeltoUser("04"), KeltoDNAFilter::DefaultAvatarFilter(), id,
              [&](std::shared_ptr<KeltoDNADefaultAvatar>) { called = true; },
              [&](const std::string&) { called = true; });
        },
        kelto::ErrorKind::Malformed, "token id");
    EXPECT_FALSE(called) << "a refused id starts no fetch";
  }
  // Still only the entry for the largest id.
  EXPECT_EQ(contracts.assetIdTableSize(), 1u);
}

TEST_F(ServiceHandles, SettingsForwardAndOutOfRangeOnesAreRefused) {
  KeltoCore core("KeltoDemo", false);
  auto legacy = core.legacyServiceHandle();
  EXPECT_EQ(legacy.requestLimit(), 20);
  legacy.setRequestLimit(5);
  // Read from the service itself, to show that the handle writes through and keeps no copy of its
  // own.
  EXPECT_EQ(core.legacyService()->requestLimit, 5);
  // Zero is the nearest value outside the range. After each refusal the limit must still be the 5
  // set before.
  for (int32_t limit : {0, -1}) {
    SCOPED_TRACE(limit);
    ExpectError([&] { legacy.setRequestLimit(limit); }, kelto::ErrorKind::OutOfRange, "KeltoLegacyService");
    EXPECT_EQ(legacy.requestLimit(), 5);
  }

  auto analytics = core.analyticsHandle();
  EXPECT_EQ(analytics.sourceVersion(), "5.2.0");
  analytics.setSourceVersion("9.9.9");
  // The version is looked for in the JSON that would be sent, so the setting is shown to reach the
  // output and not just the getter.
  EXPECT_NE(analytics.GenerateTrackJson(KeltoEnums::KeltoServicesAction::user_login, "g", "0xab", "", 7).find("9.9.9"),
            std::string::npos);

  auto auth = core.authHandle();
  EXPECT_FALSE(auth.loginPending());
  EXPECT_FALSE(auth.currentGameId());
  auth.setUseLoopbackListener(false);
  EXPECT_FALSE(core.auth()->useLoopbackListener);
}

TEST_F(ServiceHandles, AnOverrideThatDoesNotReadLeavesTheOneBefore) {
  KeltoCore core("KeltoDemo", true);
  auto debug = core.debugHandle();
  EXPECT_FALSE(debug.hasOverride()) << "the scratch data folder has no file";
  // A valid override to start from; each bad text below must leave its avatar list of 3 untouched.
  debug.SetOverride(R"({"forced_assets": {"avatars": [3]}})");
  ASSERT_TRUE(debug.hasOverride());
  // The wrong outer type, text that breaks off, a string where a number belongs, and 4294967296,
  // which is 2^32 and too large for an int32_t.
  for (const char* text : {"[]", "{", R"({"forced_assets": {"avatars": ["3"]}})",
                           R"({"forced_assets": {"items": [4294967296]}})"}) {
    SCOPED_TRACE(text);
    ExpectError([&] { debug.SetOverride(text); }, kelto::ErrorKind::Malformed, "asset override file");
    ASSERT_TRUE(core.debug()->assetOverride);
    EXPECT_EQ(core.debug()->assetOverride->forced_assets->avatars, std::vector<int32_t>{3});
  }
  debug.ClearOverride();
  EXPECT_FALSE(debug.hasOverride());
  // An empty object still counts as an override. Without setting one first, the check after
  // loading would pass even if loading did nothing.
  debug.SetOverride("{}");
  debug.LoadOverrideFile();
  EXPECT_FALSE(debug.hasOverride()) << "reading the missing file again leaves none";
}

// Handles kept past the facade: its engine, and the components with it, are
// gone. Callbacks hear so, the rest throws, and nothing crashes.
TEST_F(ServiceHandles, HandlesThatOutliveTheFacadeReportTheServicesGone) {
  // Held in an optional so that the facade can be destroyed in mid-test while the handles live on.
  std::optional<KeltoCore> core(std::in_place, "KeltoDemo", false);
  auto auth = core->authHandle();
  auto contracts = core->smartContractHandle();
  auto legacy = core->legacyServiceHandle();
  auto analytics = core->analyticsHandle();
  auto debug = core->debugHandle();
  EXPECT_TRUE(auth.alive() && contracts.alive() && legacy.alive() && analytics.alive() && debug.alive());
  core.reset();
  EXPECT_FALSE(auth.alive() || contracts.alive() || legacy.alive() || analytics.alive() || debug.alive());

  std::vector<std::string> heard;
  auto fail = [&](const std::string& why) { heard.push_back(why); };
  const KeltoUser user("04");
  // The success callbacks are left empty because with the services gone only the failure path may
  // run.
  auth.LoginUser({}, "KeltoDemo", fail);
  auth.LoginUserFromToken("KeltoDemo", {}, fail);
  auth.CheckToken("a.b.c", [&](std::optional<KeltoUser> u, const std::string& why) {
    EXPECT_FALSE(u);
    fail(why);
  });
  contracts.GetAvatars<KeltoDNADefaultAvatar>(user, KeltoDNAFilter::DefaultAvatarFilter(), {}, fail);
  contracts.GetItem<KeltoDNADefaultAvatar>(user, KeltoDNAFilter::DefaultAvatarFilter(), "1", {}, fail);
  legacy.GetAssetLegacy("1", KeltoEnums::KeltoAssetType::item, "g", "04", {}, fail);
  legacy.AddAssetLegacy(KeltoLegacyRecord(), KeltoEnums::KeltoAssetType::item, "04", {}, fail);
  // One message for each of the seven calls, already there when they return: no engine is left to
  // step for a later answer.
  EXPECT_EQ(heard, std::vector<std::string>(7, "the services object is gone"));
  // Has no callback to report to, and must return quietly all the same; a throw would fail the
  // test.
  auth.CancelLogin();

  // The arguments would do for a living service, such as a limit of 5 or the id "1", so the error
  // can only come from the service being gone.
  const struct {
    const char* where;
    std::function<void()> call;
  } throwing[] = {
      {"KeltoAuth", [&] { auth.loginPending(); }},
      {"KeltoAuth", [&] { auth.setUseLoopbackListener(true); }},
      {"KeltoSmartContractManager", [&] { contracts.GetAssetId(nullptr); }},
      {"KeltoSmartContractManager", [&] { contracts.AddAssetToIdTable(std::make_shared<int>(0), "1"); }},
      {"KeltoLegacyService", [&] { legacy.setRequestLimit(5); }},
      {"KeltoAnalytics", [&] { analytics.RecordAction(KeltoEnums::KeltoServicesAction::user_login, "g", user, ""); }},
      {"KeltoDebug", [&] { debug.SetOverride("{}"); }},
      {"KeltoDebug", [&] { debug.hasOverride(); }},
  };
  for (const auto& t : throwing) {
    SCOPED_TRACE(t.where);
    ExpectError(t.call, kelto::ErrorKind::NotFound, t.where);
  }
  // A static function, so it works without any service.
  EXPECT_FALSE(KeltoServices::KeltoDebugHandle::OverrideFilePath().empty());
}

// A handle made from nothing behaves as one whose service is gone.
TEST_F(ServiceHandles, AHandleOnNoServiceIsAGoneOne) {
  KeltoServices::KeltoLegacyServiceHandle legacy(nullptr);
  EXPECT_FALSE(legacy.alive());
  // Optional, to tell a callback that never ran from one given an empty reason.
  std::optional<std::string> why;
  legacy.GetAssetLegacy("1", KeltoEnums::KeltoAssetType::avatar, "g", "04", {},
                        [&](const std::string& w) { why = w; });
  EXPECT_EQ(why, "the services object is gone");
  // A call that returns a value has no callback to report through, so it throws, just as it does
  // once a real service has gone.
  ExpectError([&] { legacy.readsRunning(); }, kelto::ErrorKind::NotFound, "KeltoLegacyService");
  ExpectError([&] { KeltoServices::KeltoSmartContractManagerHandle(nullptr).assetIdTableSize(); },
              kelto::ErrorKind::NotFound, "KeltoSmartContractManager");
}

}  // namespace
