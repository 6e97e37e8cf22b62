/*
 * Pins the exact text sent to the legacy service and the reading of its answers. ReadUrl and
 * AddBody are compared as whole strings, so parameter and key order count. ParseReadResponse hands
 * data back still in base64, and separates fields that may be missing from shapes it refuses.
 */
#include <gtest/gtest.h>

#include "sdk/services/legacy_wire.h"

using namespace KeltoServices;
using KeltoEntities::KeltoLegacyRecord;
using KeltoEnums::LegacyRecordTypeEnum;

TEST(LegacyWire, ReadUrlKeepsAddressesAndEscapesWhatCouldChangeTheQuery) {
  EXPECT_EQ(LegacyWire::ReadUrl("http://h/asset-legacy", "item", "0x91BF21fb5Ff10E687580FceBA1cEAec12Ade151A", "12",
                                "g1", 20, 40),
            "http://h/asset-legacy/item?playerAddress=0x91BF21fb5Ff10E687580FceBA1cEAec12Ade151A&assetId=12"
            "&gameAddress=g1&limit=20&offset=40");
  // A bare & would start a second offset parameter, so the game id is escaped: & becomes %26, =
  // becomes %3D, # becomes %23 and a space %20.
  EXPECT_EQ(LegacyWire::ReadUrl("b", "avatar", "0xab", "1", "g&offset=9#x y", 20, 0),
            "b/avatar?playerAddress=0xab&assetId=1&gameAddress=g%26offset%3D9%23x%20y&limit=20&offset=0");
}

TEST(LegacyWire, ReadResponseKeysMatchExactlyAndMissingOnesStayEmpty) {
  const auto r = LegacyWire::ParseReadResponse(
      R"({"total":3,"Limit":9,"extra":[1],"results":[{"assetId":"1","gameId":"g","timestamp":"t","data":"ZA=="},
          {"AssetId":"2","gameId":null}]})");
  EXPECT_EQ(r.total, 3);
  EXPECT_EQ(r.limit, 0);  // "Limit" is not "limit"
  ASSERT_EQ(r.results.size(), 2u);
  EXPECT_EQ(r.results[0].data, "ZA==");
  // The second result spells its key "AssetId" and has a null gameId; both count as missing and do
  // not fail the whole response.
  EXPECT_EQ(r.results[1].assetId, "");
  EXPECT_EQ(r.results[1].gameId, "");
}

TEST(LegacyWire, ReadResponsesThatCannotBeRead) {
  // A missing results list is refused, as are wrong types at any depth shown here. The last total
  // is the largest unsigned 64-bit number, which must raise an error and not wrap to -1.
  for (const char* body : {"", "not json", "[]", R"({"total":1})", R"({"results":{}})", R"({"total":"1","results":[]})",
                           R"({"total":1.5,"results":[]})", R"({"results":[1]})", R"({"results":[{"data":5}]})",
                           R"({"total":18446744073709551615,"results":[]})"}) {
    EXPECT_THROW(LegacyWire::ParseReadResponse(body), LegacyResponseError) << body;
  }
}

TEST(LegacyWire, AddBodyIsCompactInOrderWithStandardBase64) {
  // Neither the record type nor the fifth argument shows up in the expected body.
  const KeltoLegacyRecord r(LegacyRecordTypeEnum::Achievement, "7", "g1", "upgrade_3", "ignored");
  EXPECT_EQ(LegacyWire::AddBody("0xAb", r),
            R"({"playerAddress":"0xAb","assetId":"7","gameAddress":"g1","data":"dXBncmFkZV8z"})");
  // "+" and "/" and padding, not the URL alphabet.
  const KeltoLegacyRecord bytes(LegacyRecordTypeEnum::Achievement, "7", "g1", "\xfb\xff\xbf");
  // The bytes fb ff bf split into the six-bit values 62, 63, 62, 63, which are + / + / in the
  // standard alphabet and would be - _ - _ in the URL one.
  EXPECT_NE(LegacyWire::AddBody("0xAb", bytes).find(R"("data":"+/+/")"), std::string::npos);
}
