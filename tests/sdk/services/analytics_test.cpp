/*
 * Checks the JSON text built for a tracking event, byte for byte with a given time and field by
 * field with the current one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "sdk/services/kelto_analytics.h"
#include "sdk/services_env.h"

using KeltoEnums::KeltoServicesAction;
using KeltoServices::KeltoAnalytics;

TEST(Analytics, TrackBodyIsOneEventWithItsKeysInOrder) {
  KeltoConsts::ServicesEnv::ResetToDefaults();
  KeltoAnalytics a;
  // Compared as text because parsing would hide the key order. The one time fills both time and
  // $insert_id, and the one address fills both distinct_id and user_id.
  EXPECT_EQ(a.GenerateTrackJson(KeltoServicesAction::legacy_requested, "g1", "0xAb", "p@x.io", 1700000000),
            R"([{"event":"legacy_requested","properties":{"time":1700000000,"$insert_id":1700000000,)"
            R"("distinct_id":"0xAb","user_id":"0xAb","username":"p@x.io","game_id":"g1","token":")" +
                KeltoConsts::ServicesEnv::AnalyticsToken +
                R"(","source":"tarnfell_plugin","source_ver":"5.2.0"}}])");
  // An empty e-mail address has to become JSON null, not an empty string.
  const auto noEmail = nlohmann::json::parse(a.GenerateTrackJson(KeltoServicesAction::user_login, "g", "0x1", "", 5));
  EXPECT_TRUE(noEmail[0]["properties"]["username"].is_null());
}

TEST(Analytics, ActionsInTheSameSecondShareTheirTimeAndDifferByEvent) {
  KeltoAnalytics a;
  const auto one = nlohmann::json::parse(a.GenerateTrackJson(KeltoServicesAction::avatars_requested, "g", "0x1", ""));
  const auto two = nlohmann::json::parse(a.GenerateTrackJson(KeltoServicesAction::items_requested, "g", "0x1", ""));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0]["event"], "avatars_requested");
  EXPECT_EQ(two[0]["event"], "items_requested");
  EXPECT_EQ(one[0]["properties"]["time"], one[0]["properties"]["$insert_id"]);
  // The clock may tick between the two calls, say from 1699999999 to 1700000000, so a difference
  // of one second is accepted.
  EXPECT_LE(two[0]["properties"]["time"].get<int64_t>() - one[0]["properties"]["time"].get<int64_t>(), 1);
}
