// Legacy requests carry the caller's id token as a Bearer header, and only
// that: a service that ignores the header sees the same requests as before
// and still works.

#include <gtest/gtest.h>

#include <mutex>

#include "platform/log/log.h"
#include "sdk/auth/player_address.h"
#include "sdk/auth/token_store.h"
#include "sdk/kelto_core.h"
#include "sdk/services/kelto_legacy_service.h"
#include "sdk/services/legacy_wire.h"
#include "sdk/services_env.h"
#include "tests/common/scratch.h"
#include "tests/sdk/untrusted/pump.h"
#include "tests/sdk/untrusted/raw_server.h"

namespace {

using KeltoConsts::ServicesEnv;
using KeltoEntities::KeltoLegacyRecord;
using KeltoEnums::LegacyRecordTypeEnum;
using KeltoServices::KeltoLegacyService;

constexpr const char* kPublicKey =
    "044694577bb4063d512e7e5d29bddb2b429d5c8f187bb17f52fdbdb64a6244b5e1064f5a4ba309e52d72b597982f58b5adecb1b5a77e74c8"
    "fdc6c72affe145610a";
constexpr const char* kToken = "eyJhbGciOiJFUzI1NiJ9.eyJpc3MiOiJ4In0.c2lnbmF0dXJl";

struct Seen {
  std::string method, target, body, authorization;
};

// A legacy service that knows nothing of the header: one record per read,
// and every add accepted.
class IgnoringService {
 public:
  IgnoringService()
      : server_([this](const httplib::Request& req, httplib::Response& res) {
          {
            std::lock_guard lock(mutex_);
            seen_.push_back({req.method, req.target, req.body, req.get_header_value("Authorization")});
          }
          if (req.method == "POST") {
            res.status = 201;
            res.set_content("{}", "application/json");
          } else {
            res.set_content(R"({"total":1,"limit":20,"offset":0,"results":[{"assetId":"7","gameId":"g1",)"
                            R"("timestamp":"t","data":"dXBncmFkZV8z"}]})",
                            "application/json");
          }
        }) {}
  std::string Url() const { return server_.Url("/asset-legacy"); }
  std::vector<Seen> Seen_() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Seen> seen_;
  untrusted::RawServer server_;
};

class LegacyCallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesEnv::ResetToDefaults();
    ServicesEnv::AssetLegacyServicesUrl = service_.Url();
  }
  void TearDown() override { ServicesEnv::ResetToDefaults(); }

  // One read and one add through `legacy`; both must succeed.
  void ReadAndAdd(KeltoLegacyService& legacy) {
    bool read = false, added = false;
    std::vector<std::string> failures;
    auto fail = [&](const std::string& why) { failures.push_back(why); };
    legacy.GetAssetLegacy(
        "7", "item", "g1", kPublicKey,
        [&](auto records) { read = records.size() == 1 && records[0].data == "upgrade_3"; }, fail);
    legacy.AddAssetLegacy(
        KeltoLegacyRecord(LegacyRecordTypeEnum::Achievement, "7", "g1", "upgrade_3"), "item", kPublicKey,
        [&] { added = true; }, fail);
    ASSERT_TRUE(untrusted::Pump(engine_, [&] { return (read && added) || !failures.empty(); }));
    EXPECT_TRUE(failures.empty()) << failures[0];
  }

  tests::ScratchData data_;
  IgnoringService service_;
  platform::Engine engine_;
  platform::CapturingLog log_;
};

TEST_F(LegacyCallerTest, EveryRequestCarriesTheTokenAndNothingElseChanges) {
  const std::string player = KeltoUtils::PlayerAddress(kPublicKey);
  const std::string readTarget =
      "/asset-legacy/item?playerAddress=" + player + "&assetId=7&gameAddress=g1&limit=20&offset=0";
  const std::string addBody = KeltoServices::LegacyWire::AddBody(
      player, KeltoLegacyRecord(LegacyRecordTypeEnum::Achievement, "7", "g1", "upgrade_3"));
  const struct Case {
    const char* what;
    std::function<std::string()> idToken;
    std::string header;
  } cases[] = {
      {"a token", [] { return std::string(kToken); }, std::string("Bearer ") + kToken},
      {"no token source", nullptr, ""},
      {"no stored token", [] { return std::string(); }, ""},
      {"a token that would end the header line", [] { return std::string(kToken) + "\r\nX-Admin: 1"; }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& legacy = engine_.CreateObject("KeltoServices").AddComponent<KeltoLegacyService>();
    legacy.idToken = c.idToken;
    const size_t before = service_.Seen_().size();
    ReadAndAdd(legacy);
    const auto seen = service_.Seen_();
    ASSERT_EQ(seen.size(), before + 2);
    for (size_t i = before; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].authorization, c.header);
      if (seen[i].method == "GET") {
        EXPECT_EQ(seen[i].target, readTarget);
        EXPECT_TRUE(seen[i].body.empty());
      } else {
        EXPECT_EQ(seen[i].target, "/asset-legacy/item");
        EXPECT_EQ(seen[i].body, addBody);
      }
    }
  }
  EXPECT_EQ(log_.Count(platform::LogLevel::Warning), 2u) << "one line for each request that went without";
}

TEST_F(LegacyCallerTest, TheFacadeSendsTheTokenStoredForItsGameId) {
  KeltoServices::TokenStore::Save("g1", kToken);
  KeltoServices::TokenStore::Save("g2", "eyJvdGhlciI6MX0.e30.c2ln");
  KeltoServices::KeltoCore core("g1");
  core.CurrentUser = KeltoEntities::KeltoUser(kPublicKey);
  auto asset = std::make_shared<int>(0);
  core.smartContract()->AddAssetToIdTable(asset, 7);
  bool added = false, read = false;
  core.AddLegacyRecord(asset, KeltoEnums::KeltoAssetType::item, "upgrade_3",
                       [&](const KeltoLegacyRecord&) { added = true; });
  core.GetLegacyRecords(asset, KeltoEnums::KeltoAssetType::item, [&](auto) { read = true; });
  ASSERT_TRUE(untrusted::Pump(engine_, [&] { return added && read; }));
  const auto seen = service_.Seen_();
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& s : seen) EXPECT_EQ(s.authorization, std::string("Bearer ") + kToken) << s.method;
}

}  // namespace
