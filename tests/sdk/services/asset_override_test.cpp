#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "sdk/dna/kelto_dna_custom_avatar.h"
#include "sdk/dna/kelto_dna_default_item.h"
#include "sdk/services/asset_override.h"

using namespace KeltoServices;
using KeltoEntities::DNA::KeltoDNADefaultItem;
using Tarnfell::KeltoIntegration::KeltoDNACustomAvatar;

TEST(AssetOverrideFile, ReadsEveryPartAndKeepsFileOrder) {
  const auto o = ParseAssetOverride(R"({"forced_assets":{"avatars":[5,2],"items":[-1]},"unknown":1,
      "first_avatar_property_override":{"z":1,"a":"x","m":true}})");
  ASSERT_TRUE(o.forced_assets);
  EXPECT_EQ(o.forced_assets->avatars, (std::vector<int32_t>{5, 2}));
  EXPECT_EQ(o.forced_assets->items, (std::vector<int32_t>{-1}));
  ASSERT_TRUE(o.first_avatar_property_override);
  // A sorted map would give a, m, z; the names must come back as written.
  std::vector<std::string> names;
  for (const auto& [n, v] : *o.first_avatar_property_override) names.push_back(n);
  EXPECT_EQ(names, (std::vector<std::string>{"z", "a", "m"}));
  EXPECT_FALSE(o.first_item_property_override);
  EXPECT_FALSE(ParseAssetOverride("{}").forced_assets);
}

TEST(AssetOverrideFile, ShapesThatAreRefused) {
  for (const char* text : {"", "[]", "5", R"({"forced_assets":[1]})", R"({"forced_assets":{"items":{}}})",
                           R"({"forced_assets":{"items":["1"]}})", R"({"forced_assets":{"items":[1.5]}})",
                           R"({"forced_assets":{"items":[2147483648]}})", R"({"forced_assets":{"items":[-2147483649]}})",
                           R"({"first_item_property_override":[]})"}) {
    EXPECT_THROW(ParseAssetOverride(text), OverrideFormatError) << text;
  }
}

TEST(AssetOverrideProperties, ValuesOfTheRightKindAreSetOthersSkippedWithAWarning) {
  platform::CapturingLog log;
  KeltoDNACustomAvatar avatar;
  const auto o = ParseAssetOverride(R"({"first_avatar_property_override":{
      "secondary_color":"#ff0000", "primary_color":"not a colour", "hair_styles":"Long", "sex_bio":true,
      "mask": 3, "body_type": "yes", "hat": null, "Sex_bio": false, "nothing": 1}})");
  ApplyPropertyOverrides(avatar, *o.first_avatar_property_override);
  // The custom record's own secondary colour, not the base's.
  EXPECT_EQ(avatar.secondary_color, kelto::Color(1, 0, 0, 1));
  EXPECT_EQ(static_cast<KeltoEntities::DNA::KeltoDNADefaultAvatar&>(avatar).secondary_color, kelto::Color::Clear());
  EXPECT_EQ(avatar.primary_color, kelto::Color::Clear());
  EXPECT_EQ(avatar.hair_styles.value_or(""), "Long");
  EXPECT_TRUE(avatar.sex_bio);
  EXPECT_FALSE(avatar.mask);
  EXPECT_FALSE(avatar.body_type);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 3u);  // mask, body_type, hat
  EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "KeltoDebug: Override of \"mask\" skipped"));

  KeltoDNADefaultItem item;
  const auto i = ParseAssetOverride(R"({"first_item_property_override":{
      "damage_nd": 4294967295, "range_nd": 4294967296, "power_nd": -1, "magical_exp": 2.0}})");
  ApplyPropertyOverrides(item, *i.first_item_property_override);
  EXPECT_EQ(item.damage_nd, 4294967295u);
  EXPECT_EQ(item.range_nd, 0u);
  EXPECT_EQ(item.power_nd, 0u);
  EXPECT_EQ(item.magical_exp, 0u);
}
