// Asset overrides through the facade, against the development stack's node.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/log/log.h"
#include "sdk/dna/html_color.h"
#include "sdk/dna/kelto_dna_custom_avatar.h"
#include "sdk/dna/kelto_dna_default_item.h"
#include "sdk/kelto_core.h"
#include "sdk/services_env.h"
#include "tests/common/scratch.h"
#include "tests/integration/dev_stack.h"
#include "tests/integration/frame_pump.h"

namespace {

using KeltoConsts::ServicesEnv;
using KeltoEntities::KeltoUser;
using KeltoEntities::DNA::KeltoDNADefaultItem;
using KeltoServices::KeltoCore;
using KeltoServices::DNA::KeltoDNAFilter;
using Tarnfell::KeltoIntegration::KeltoDNACustomAvatar;

class OverridesTest : public ::testing::Test {
 protected:
  // Settings must be loaded before a test builds its KeltoCore, which is why the tests create the
  // core themselves instead of the fixture holding one.
  void SetUp() override {
    ServicesEnv::ResetToDefaults();
    ServicesEnv::Load(stack().configFile());
  }
  void TearDown() override { ServicesEnv::ResetToDefaults(); }

  static integration::DevStack& stack() {
    static integration::DevStack s({"node"});
    return s;
  }
  static KeltoUser User(const std::string& id) {
    return KeltoUser(stack().Player(id)["publicKey"].get<std::string>());
  }
  // Here kind is the name of the player's array in the stack's data, "items" or "avatars", and i
  // the position in it. The id stays a string, as GetAssetId returns it.
  static std::string TokenId(const std::string& player, const char* kind, size_t i) {
    return stack().Player(player)[kind][i]["tokenId"].get<std::string>();
  }
  // Replaces any earlier file. The stream is a temporary that is closed at the end of its
  // statement, so the JSON is complete on disk when the next line runs. The tests write first and
  // construct the KeltoCore afterwards.
  void WriteOverrides(const std::string& json) {
    std::filesystem::create_directories(data_.path() / "Kelto");
    std::ofstream(data_.path() / "Kelto" / "kelto-assets-override.json") << json;
  }
  // The ids of a fetched list, in order.
  template <class T>
  std::vector<std::string> Ids(KeltoCore& core, const std::vector<std::shared_ptr<T>>& list) {
    std::vector<std::string> ids;
    for (const auto& r : list) ids.push_back(core.GetAssetId(r));
    return ids;
  }
  // Fetches a player's items and pumps frames until the callback has run. The list arrives by
  // reference and is copied, so the result stays valid after the callback; the records themselves
  // are shared. The extra frames at the end would reveal a second callback.
  template <class T>
  std::vector<std::shared_ptr<T>> FetchItems(KeltoCore& core, const std::string& player) {
    std::vector<std::shared_ptr<T>> got;
    int calls = 0;
    core.GetUserItems<T>(User(player), KeltoDNAFilter::DefaultItemFilter(), [&](auto& list) {
      got = list;
      ++calls;
    });
    EXPECT_TRUE(integration::PumpUntil(engine_, [&] { return calls > 0; }));
    integration::PumpFor(engine_, 0.05);
    EXPECT_EQ(calls, 1);
    return got;
  }

  // These members outlive the KeltoCore, which each test holds as a local. The scratch folder is
  // declared first and so goes last.
  tests::ScratchData data_;
  platform::Engine engine_;
  platform::CapturingLog log_;
};

TEST_F(OverridesTest, ForcedItemsComeFirstAndTheFirstRecordIsRewritten) {
  // The forced ids are taken in reverse order of the owner's list, so the result shows that the
  // order of the file decides. They belong to "other" while the list is fetched for "dev", so
  // ownership does not matter.
  const std::string a = TokenId("other", "items", 1), b = TokenId("other", "items", 0);
  // Three of the seven fields fit their type. Three do not: a negative number for an unsigned
  // field, a number for a string and a boolean for a colour. The last names no field of the
  // record.
  WriteOverrides(R"({
    "forced_assets": {"items": [)" + a + ", " + b + R"(]},
    "first_item_property_override": {
      "classical_element": "Water", "damage_nd": 99, "secondary_color": "#ff0000",
      "power_nd": -3, "weapon_material": 5, "primary_color": true, "no_such_field": 1
    }
  })");
  KeltoCore core("g1");
  const auto list = FetchItems<KeltoDNADefaultItem>(core, "dev");

  std::vector<std::string> expected = {a, b};
  // The player's own items follow the forced ones, complete and in their usual order.
  for (const auto& it : stack().Player("dev")["items"]) expected.push_back(it["tokenId"].get<std::string>());
  EXPECT_EQ(Ids(core, list), expected);

  const auto& first = *list[0];
  // The first record of the list is the forced item a, which is item 1 of "other", so the
  // untouched values are compared with that entry.
  const auto& was = stack().Player("other")["items"][1]["values"];
  EXPECT_EQ(first.classical_element.value_or(""), "Water");
  EXPECT_EQ(first.damage_nd, 99u);
  EXPECT_EQ(first.secondary_color, platform::Color(1, 0, 0, 1));
  // Values of the wrong kind leave their fields as decoded, each with a warning.
  EXPECT_EQ(first.power_nd, was["power_nd"].get<uint32_t>());
  EXPECT_EQ(first.weapon_material.value_or(""), was["weapon_material"].get<std::string>());
  EXPECT_EQ(first.primary_color, *KeltoUtils::ParseHtmlColor(was["primary_color"].get<std::string>()));
  // One warning for each of the three values of the wrong kind; the unknown field name adds none.
  EXPECT_EQ(log_.Count(platform::LogLevel::Warning), 3u);
  EXPECT_TRUE(log_.Contains(platform::LogLevel::Warning, "\"power_nd\""));
  // The second record is as decoded.
  EXPECT_EQ(list[1]->classical_element.value_or(""),
            stack().Player("other")["items"][0]["values"]["classical_element"].get<std::string>());
}

TEST_F(OverridesTest, EmptyAndFailingForcedArraysStillComplete) {
  const std::string mine = TokenId("dev", "items", 2);
  // Combines an empty avatar array with an item array whose first id cannot be fetched. The second
  // id is one the player already owns.
  WriteOverrides(R"({"forced_assets": {"avatars": [], "items": [999999, )" + mine + R"(]},
                    "first_avatar_property_override": {"hair_styles": "Mohawk", "mask": "crown"}})");
  KeltoCore core("g1");

  std::vector<std::shared_ptr<KeltoDNACustomAvatar>> avatars;
  int avatarCalls = 0;
  core.GetUserAvatars<KeltoDNACustomAvatar>(User("dev"), KeltoDNAFilter::DefaultAvatarFilter(), [&](auto& l) {
    avatars = l;
    ++avatarCalls;
  });
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return avatarCalls > 0; }));
  ASSERT_EQ(avatars.size(), stack().Player("dev")["avatars"].size());
  // With nothing forced, the override applies to the first of the player's own avatars.
  EXPECT_EQ(avatars[0]->hair_styles.value_or(""), "Mohawk");
  EXPECT_EQ(avatars[0]->mask.value_or(""), "crown");  // a field of the record's own type
  EXPECT_NE(avatars[1]->hair_styles.value_or(""), "Mohawk");

  const auto items = FetchItems<KeltoDNADefaultItem>(core, "dev");
  // The failed id leaves no gap, and the forced item is not removed from the player's own list, so
  // its id occurs twice in what is expected.
  std::vector<std::string> expected = {mine};
  for (const auto& it : stack().Player("dev")["items"]) expected.push_back(it["tokenId"].get<std::string>());
  EXPECT_EQ(Ids(core, items), expected);
  EXPECT_TRUE(log_.Contains(platform::LogLevel::Error, "KeltoDebug: Forced item 999999 left out: "));
  EXPECT_TRUE(log_.Contains(platform::LogLevel::Error, "tokenURI"));
}

TEST_F(OverridesTest, TheSameForcedIdTwiceIsTheFirstRecordFetchedTwice) {
  const std::string theirs = TokenId("other", "avatars", 1);
  WriteOverrides(R"({"forced_assets": {"avatars": [)" + theirs + ", " + theirs + "]}}");
  KeltoCore core("g1");
  std::vector<std::shared_ptr<KeltoDNACustomAvatar>> avatars;
  bool done = false;
  // Fetched for "empty", whose own avatars would add to the count, so a size of 2 leaves room for
  // the forced entries alone.
  core.GetUserAvatars<KeltoDNACustomAvatar>(User("empty"), KeltoDNAFilter::DefaultAvatarFilter(), [&](auto& l) {
    avatars = l;
    done = true;
  });
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return done; }));
  ASSERT_EQ(avatars.size(), 2u);
  // Compares pointers, not contents: both entries are one shared record, so a change made through
  // one is seen through the other.
  EXPECT_EQ(avatars[0], avatars[1]);
  EXPECT_EQ(core.GetAssetId(avatars[0]), theirs);
}

// No override file is written here. The fetch must still deliver the player's items, with only a
// warning to show for the missing file.
TEST_F(OverridesTest, WithoutAFileTheListsPassUnchangedWithAWarning) {
  KeltoCore core("g1");
  const auto items = FetchItems<KeltoDNADefaultItem>(core, "dev");
  EXPECT_EQ(items.size(), stack().Player("dev")["items"].size());
  EXPECT_TRUE(log_.Contains(platform::LogLevel::Warning,
                            "KeltoDebug: Items override failed. Asset override file not loaded"));

  KeltoCore quiet("g1", /*enableDebug=*/false);
  // Drops the warnings of the first core, so the count below concerns the core with debugging off
  // alone.
  log_.Clear();
  FetchItems<KeltoDNADefaultItem>(quiet, "dev");
  EXPECT_EQ(log_.Count(platform::LogLevel::Warning), 0u);
}

TEST_F(OverridesTest, AnItemOnlyFileLeavesAvatarsAndAMalformedFileIsReported) {
  WriteOverrides(R"({"first_item_property_override": {"damage_nd": 7}})");
  KeltoCore core("g1");
  std::vector<std::shared_ptr<KeltoDNACustomAvatar>> avatars;
  bool done = false;
  core.GetUserAvatars<KeltoDNACustomAvatar>(User("dev"), KeltoDNAFilter::DefaultAvatarFilter(), [&](auto& l) {
    avatars = l;
    done = true;
  });
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return done; }));
  // The file has no avatar section, so the first avatar keeps its decoded value although an
  // override file was loaded.
  EXPECT_EQ(avatars[0]->hair_styles.value_or(""),
            stack().Player("dev")["avatars"][0]["values"]["hair_styles"].get<std::string>());
  EXPECT_EQ(FetchItems<KeltoDNADefaultItem>(core, "dev")[0]->damage_nd, 7u);

  // A single id of the wrong type rejects the whole file: no override is kept, not even a partial
  // one. A new core is built because the check looks at what construction reads.
  WriteOverrides(R"({"forced_assets": {"items": ["one"]}})");
  KeltoCore broken("g1");
  EXPECT_FALSE(broken.debug()->assetOverride);
  EXPECT_TRUE(log_.Contains(platform::LogLevel::Error, "KeltoDebug: Failed to read the asset override file"));
}

TEST_F(OverridesTest, LegacyOperationsNeedAFetchedRecord) {
  KeltoCore core("g1");
  std::vector<std::string> failures;
  bool called = false;
  // The item is made by hand instead of being fetched, so the core knows no id for it. The failure
  // callback runs during the call itself, which is why no frames are pumped.
  core.GetLegacyRecords(
      std::make_shared<KeltoDNADefaultItem>(), KeltoEnums::KeltoAssetType::item, [&](auto) { called = true; }, "",
      [&](const std::string& why) { failures.push_back(why); });
  EXPECT_FALSE(called);
  EXPECT_EQ(failures, std::vector<std::string>{"Asset ID was not found!"});
  EXPECT_TRUE(log_.Contains(platform::LogLevel::Error, "Asset ID was not found!"));
  // For a record it did not fetch, GetAssetId answers "-1" rather than throwing or returning an
  // empty string.
  EXPECT_EQ(core.GetAssetId(std::make_shared<KeltoDNADefaultItem>()), "-1");
}

}  // namespace
