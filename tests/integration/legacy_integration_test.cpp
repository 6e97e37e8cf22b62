// Legacy records and the track request against the development stack's
// legacy service and analytics capture, through a recording proxy.

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "sdk/auth/kelto_user.h"
#include "sdk/auth/player_address.h"
#include "sdk/services/kelto_analytics.h"
#include "sdk/services/kelto_legacy_service.h"
#include "sdk/services_env.h"
#include "tests/common/scratch.h"
#include "tests/integration/dev_stack.h"
#include "tests/integration/frame_pump.h"
#include "tests/integration/recording_proxy.h"

namespace {

using KeltoConsts::ServicesEnv;
using KeltoEntities::KeltoLegacyRecord;
using KeltoEnums::LegacyRecordTypeEnum;
using KeltoServices::KeltoAnalytics;
using KeltoServices::KeltoLegacyService;
using integration::FaultAnswer;
using integration::ProxiedCall;

// Collects what a read reports through its callbacks. Failures are a list so that a second failure
// callback shows up as a wrong count and does not overwrite the first.
struct ReadOutcome {
  std::optional<std::vector<KeltoLegacyRecord>> records;
  std::vector<std::string> failures;
  bool done() const { return records || !failures.empty(); }
};

// Puts a recording proxy between KeltoLegacyService and the stack, so tests can check the exact
// requests as well as the results, and can replace answers through SetFault. Add and Read turn the
// callback calls into blocking ones by stepping the engine until a callback has run. The
// environment is global and is reset around each test.
class LegacyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesEnv::ResetToDefaults();
    ServicesEnv::Load(stack().configFile());
    const std::string legacyUrl = stack().config()["AssetLegacyServicesUrl"];
    proxy_ = std::make_unique<integration::RecordingProxy>(legacyUrl.substr(0, legacyUrl.find("/asset-legacy")));
    ServicesEnv::AssetLegacyServicesUrl = proxy_->origin() + "/asset-legacy";
    auto& services = engine_.CreateObject("KeltoServices");
    legacy_ = &services.AddComponent<KeltoLegacyService>();
    // Writes are the dev player's own.
    legacy_->idToken = [] { return DevToken(); };
    analytics_ = &services.AddComponent<KeltoAnalytics>();
    // Each test uses an asset of its own, so stored records do not mix.
    assetId_ = std::to_string(1000 + ::testing::UnitTest::GetInstance()->random_seed() % 1000 + counter_++ * 1000);
  }
  void TearDown() override { ServicesEnv::ResetToDefaults(); }

  static integration::DevStack& stack() {
    static integration::DevStack s({"legacy", "analytics", "identity"});
    return s;
  }
  static const std::string& DevToken() {
    // One sign-in serves the whole run; later writes reuse the token.
    static const std::string token = stack().IdToken("dev");
    return token;
  }
  static std::string Key(const std::string& id) { return stack().Player(id)["publicKey"].get<std::string>(); }
  static std::string Address(const std::string& id) { return stack().Player(id)["address"].get<std::string>(); }

  // Returns false when the service reports a failure, which some tests want. Only a missing answer
  // fails the test here.
  bool Add(const std::string& data, const std::string& game = "g1") {
    bool ok = false, failed = false;
    legacy_->AddAssetLegacy(KeltoLegacyRecord(LegacyRecordTypeEnum::Achievement, assetId_, game, data), "item",
                            Key("dev"), [&] { ok = true; }, [&](const std::string&) { failed = true; });
    EXPECT_TRUE(integration::PumpUntil(engine_, [&] { return ok || failed; }));
    return ok;
  }
  ReadOutcome Read(const std::string& game = "g1") {
    ReadOutcome out;
    legacy_->GetAssetLegacy(
        assetId_, "item", game, Key("dev"), [&](auto records) { out.records = std::move(records); },
        [&](const std::string& why) { out.failures.push_back(why); });
    EXPECT_TRUE(integration::PumpUntil(engine_, [&] { return out.done(); }));
    // Steps a little longer after the answer, so that a second failure callback or a needless
    // extra page request still shows in the counts.
    integration::PumpFor(engine_, 0.05);
    return out;
  }
  std::vector<ProxiedCall> Gets() const {
    std::vector<ProxiedCall> gets;
    for (const auto& c : proxy_->Calls())
      if (c.method == "GET") gets.push_back(c);
    return gets;
  }

  // Static because GoogleTest builds a new fixture for each test; a plain member would give every
  // test the same asset id.
  static inline int counter_ = 0;
  tests::ScratchData data_;
  std::unique_ptr<integration::RecordingProxy> proxy_;
  // Members are destroyed in reverse order, so the engine goes before the proxy its components
  // talk to.
  platform::Engine engine_;
  platform::CapturingLog log_;
  KeltoLegacyService* legacy_ = nullptr;
  KeltoAnalytics* analytics_ = nullptr;
  std::string assetId_;
};

TEST_F(LegacyTest, FortyFiveRecordsArriveInThreePagesInOrder) {
  // The accented letter takes two bytes in UTF-8, so the round trip also covers text beyond ASCII.
  for (int i = 0; i < 45; ++i) ASSERT_TRUE(Add("record " + std::to_string(i) + " é"));
  // Same asset, other game: were this record not filtered out, the read would bring 46.
  Add("another game's", "g2");
  // Drops the 46 POST calls, so that the calls seen from here on belong to the read.
  proxy_->ClearCalls();

  const auto out = Read();
  ASSERT_TRUE(out.records) << (out.failures.empty() ? "" : out.failures[0]);
  ASSERT_EQ(out.records->size(), 45u);
  for (int i = 0; i < 45; ++i) {
    const auto& r = (*out.records)[static_cast<size_t>(i)];
    EXPECT_EQ(r.data, "record " + std::to_string(i) + " é");
    EXPECT_EQ(r.assetId, assetId_);
    EXPECT_EQ(r.gameAddress, "g1");
    EXPECT_EQ(r.legacyRecordType, LegacyRecordTypeEnum::Achievement);
    EXPECT_FALSE(r.timestamp.empty());
  }
  const auto gets = Gets();
  // With 20 records a page, 45 take offsets 0, 20 and 40; the last page brings 5 and no fourth
  // request may follow.
  ASSERT_EQ(gets.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(gets[i].path, "/asset-legacy/item?playerAddress=" + Address("dev") + "&assetId=" + assetId_ +
                                "&gameAddress=g1&limit=20&offset=" + std::to_string(i * 20));
    EXPECT_TRUE(gets[i].body.empty());
  }
}

// A total of zero is a success with an empty list, not a failure, and does not lead to a second
// request.
TEST_F(LegacyTest, NoRecordsIsOnePageAndAnEmptyList) {
  const auto out = Read();
  ASSERT_TRUE(out.records);
  EXPECT_TRUE(out.records->empty());
  EXPECT_EQ(Gets().size(), 1u);
}

TEST_F(LegacyTest, TheAddBodyIsExact) {
  ASSERT_TRUE(Add("upgrade_3"));
  const auto calls = proxy_->Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "POST");
  EXPECT_EQ(calls[0].path, "/asset-legacy/item");
  EXPECT_EQ(calls[0].contentType, "application/json");
  // The data is sent as Base64: the 9 bytes of upgrade_3 become 12 characters with no padding.
  // Comparing the whole string also fixes the order of the fields and shows that the record type
  // is not sent.
  EXPECT_EQ(calls[0].body, R"({"playerAddress":")" + Address("dev") + R"(","assetId":")" + assetId_ +
                               R"(","gameAddress":"g1","data":"dXBncmFkZV8z"})");
}

TEST_F(LegacyTest, APageWithNothingNewEndsTheReadWithAFailure) {
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(Add(std::to_string(i) + " r"));
  proxy_->ClearCalls();
  proxy_->SetFault([](size_t, const ProxiedCall& call, const std::string* real, FaultAnswer& answer) {
    // Leaves the first page alone and replaces only the real answer for offset 20, so the reader
    // holds 20 records when the empty page arrives.
    if (!real || call.path.find("offset=20") == std::string::npos) return false;
    // The total still promises 25. A reader that trusted it alone would go on asking for offset 20
    // without end.
    answer.body = R"({"total":25,"limit":20,"offset":20,"results":[]})";
    return true;
  });
  const auto out = Read();
  EXPECT_FALSE(out.records);
  ASSERT_EQ(out.failures.size(), 1u);
  EXPECT_NE(out.failures[0].find("brought no records, with 20 of 25 read"), std::string::npos) << out.failures[0];
  // Two requests: the page that brought nothing is not asked for again.
  EXPECT_EQ(Gets().size(), 2u);
  EXPECT_TRUE(log_.Contains(platform::LogLevel::Error, "KeltoLegacyService- Failed to get legecy records: "));
}

// An error status or a malformed body fails the whole read, while one undecodable record does not.
// The string abcde has 5 characters, that is 4 + 1, a length no Base64 text can have, so the
// record keeps it as it came and the next record is still decoded.
TEST_F(LegacyTest, BadPagesFailAndBadDataIsKeptUndecoded) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    bool succeeds;
    const char* log;
  } cases[] = {
      {"HTTP error", 500, R"({"error":"db down"})", false,
       R"(KeltoLegacyService- Failed to get legecy records: {"error":"db down"})"},
      {"not a read response", 200, "[1,2]", false, "the answer is not a read response"},
      {"no results", 200, R"({"total":0})", false, "has no \"results\""},
      {"data of length 4k+1", 200,
       R"({"total":2,"results":[{"assetId":"7","gameId":"g1","timestamp":"t","data":"abcde"},)"
       R"({"assetId":"7","gameId":"g1","timestamp":"t","data":"dXBncmFkZV8z"}]})",
       true, "KeltoLegacyService- Failed to decode data (assetId: 7): abcde"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a line logged by an earlier case could satisfy the check of a later one.
    log_.Clear();
    proxy_->SetFault([&](size_t, const ProxiedCall&, const std::string* real, FaultAnswer& answer) {
      // Answers before the stack is asked, so the result depends on the table alone and not on
      // stored records.
      if (real) return false;
      answer.status = c.status;
      answer.body = c.body;
      return true;
    });
    const auto out = Read();
    EXPECT_EQ(out.records.has_value(), c.succeeds);
    EXPECT_EQ(out.failures.size(), c.succeeds ? 0u : 1u);
    EXPECT_TRUE(log_.Contains(platform::LogLevel::Error, c.log));
    if (c.succeeds) {
      ASSERT_EQ(out.records->size(), 2u);
      EXPECT_EQ((*out.records)[0].data, "abcde");
      EXPECT_EQ((*out.records)[1].data, "upgrade_3");
    }
  }
}

TEST_F(LegacyTest, AFailedAddLogsTwoLinesAndReportsTheError) {
  proxy_->SetFault([](size_t, const ProxiedCall&, const std::string* real, FaultAnswer& answer) {
    if (real) return false;
    answer.status = 400;
    answer.body = R"({"error":"bad"})";
    return true;
  });
  EXPECT_FALSE(Add("x"));
  EXPECT_TRUE(log_.Contains(platform::LogLevel::Error, "KeltoLegacyService- Failed to add legacy: "));
  // The server's answer is logged at Info level, apart from the Error line that says what failed.
  EXPECT_TRUE(log_.Contains(platform::LogLevel::Info, R"({"error":"bad"})"));
}

// Seven reads start at once and four may run, so three wait. Pages of one read must still follow
// each other, because the next offset depends on what has arrived, while pages of different reads
// may overlap.
TEST_F(LegacyTest, WithBatchRequestsFourReadsOverlapAndEachKeepsItsPagesInOrder) {
  ServicesEnv::BatchRequests = true;
  // Two records a page make the five records of an asset take three pages, at offsets 0, 2 and 4.
  legacy_->requestLimit = 2;
  const std::string first = assetId_;
  std::vector<std::string> assets;
  for (int a = 0; a < 7; ++a) {
    // Add writes to assetId_, so it is changed for each asset: 1042 leads to 104200 up to 104206.
    assetId_ = first + "0" + std::to_string(a);
    assets.push_back(assetId_);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Add(assetId_ + " #" + std::to_string(i)));
  }
  // The gate below is set only after the writes. Add waits for each answer, so its calls come one
  // at a time and could not bring four in flight.
  proxy_->ClearCalls();
  // No page is answered until four are asked at once.
  proxy_->HoldUntilInFlight(4, 30);

  // Keeps a list of answers per asset, so that a callback that runs twice is seen as two entries.
  std::map<std::string, std::vector<std::vector<KeltoLegacyRecord>>> got;
  for (const auto& asset : assets)
    legacy_->GetAssetLegacy(asset, "item", "g1", Key("dev"), [&got, asset](auto records) {
      got[asset].push_back(std::move(records));
    });
  // Checked before the engine takes a step, while no read can have finished and made room for a
  // waiting one.
  EXPECT_EQ(legacy_->readsWaiting(), 3u);
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return got.size() == assets.size(); }));
  integration::PumpFor(engine_, 0.05);

  EXPECT_TRUE(proxy_->gateReached());
  // The gate proves that four were in flight together; this shows that a fifth was not.
  EXPECT_EQ(proxy_->maxInFlight(), 4u);
  EXPECT_EQ(legacy_->readsRunning(), 0u);
  for (const auto& asset : assets) {
    SCOPED_TRACE(asset);
    ASSERT_EQ(got[asset].size(), 1u) << "one callback per read";
    const auto& records = got[asset][0];
    ASSERT_EQ(records.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(records[i].data, asset + " #" + std::to_string(i));
    // Its pages went one after the other: each asked after the last was answered.
    std::vector<ProxiedCall> pages;
    for (const auto& c : Gets())
      if (c.path.find("&assetId=" + asset + "&") != std::string::npos) pages.push_back(c);
    ASSERT_EQ(pages.size(), 3u);
    for (size_t i = 0; i < pages.size(); ++i) {
      EXPECT_NE(pages[i].path.find("&offset=" + std::to_string(2 * i)), std::string::npos) << pages[i].path;
      if (i) {
        // The request for a page has to reach the proxy after the page before it was answered,
        // which rules out asking ahead within one read.
        EXPECT_GT(pages[i].arrived, pages[i - 1].answered);
      }
    }
  }
}

TEST_F(LegacyTest, TheTrackRequestBody) {
  const std::string tracksUrl = stack().info()["analyticsTracksUrl"];
  // Clears tracks captured earlier from the shared stack, since the count below must be exactly
  // two.
  integration::HttpRequest("DELETE", tracksUrl);
  analytics_->RecordAction(KeltoEnums::KeltoServicesAction::user_login, "g1", KeltoEntities::KeltoUser(Key("dev")),
                           "dev@kelto.dev");
  analytics_->RecordAction(KeltoEnums::KeltoServicesAction::items_requested, "g1",
                           KeltoEntities::KeltoUser(Key("empty")), "");
  nlohmann::json tracks;
  // The tracks travel while the engine steps and RecordAction takes no callback, so the capture
  // itself is polled until both are there.
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] {
    tracks = nlohmann::json::parse(integration::HttpRequest("GET", tracksUrl).body);
    return tracks.size() >= 2;
  }));
  ASSERT_EQ(tracks.size(), 2u);
  std::map<std::string, std::string> byEvent;
  for (const auto& t : tracks) {
    EXPECT_TRUE(t["accepted"].get<bool>());
    EXPECT_EQ(t["contentType"], "application/json");
    const auto body = t["body"].get<std::string>();
    // The two requests may arrive in either order, so they are looked up by event name and not by
    // position.
    byEvent[nlohmann::json::parse(body)[0]["event"].get<std::string>()] = body;
  }
  ASSERT_EQ(byEvent.size(), 2u);
  for (const auto& [event, body] : byEvent) {
    const auto j = nlohmann::json::parse(body);
    // The time is not known beforehand, so it is read from the body and used to build the expected
    // text. This still checks that $insert_id carries the same number.
    const int64_t time = j[0]["properties"]["time"];
    const bool login = event == "user_login";
    const std::string player = Address(login ? "dev" : "empty");
    // An empty email must be sent as a bare null, not as an empty string in quotes.
    const std::string email = login ? R"("dev@kelto.dev")" : "null";
    EXPECT_EQ(body, R"([{"event":")" + event + R"(","properties":{"time":)" + std::to_string(time) +
                        R"(,"$insert_id":)" + std::to_string(time) + R"(,"distinct_id":")" + player +
                        R"(","user_id":")" + player + R"(","username":)" + email + R"(,"game_id":"g1","token":")" +
                        ServicesEnv::AnalyticsToken + R"(","source":"tarnfell_plugin","source_ver":"5.2.0"}}])");
  }
}

TEST_F(LegacyTest, AFailedTrackIsOneErrorLine) {
  ServicesEnv::AnalyticsUrl = "http://127.0.0.1:1/track";
  analytics_->RecordAction(KeltoEnums::KeltoServicesAction::user_login, "g1", KeltoEntities::KeltoUser(Key("dev")),
                           "");
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return log_.Count(platform::LogLevel::Error) > 0; }, 20));
  EXPECT_TRUE(log_.Contains(platform::LogLevel::Error, "KeltoAnalytics- Failed to record an action: "));
  // The failed request must also end its routine, not leave it running in the engine.
  EXPECT_EQ(engine_.runningRoutineCount(), 0u);
}

}  // namespace
