// The kelto asset and legacy commands against the development stack.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/common/scratch.h"
#include "tests/integration/dev_stack.h"

namespace {

// The status stays -1 when the command did not end by a normal exit, for instance after a signal.
struct CliRun {
  int status = -1;
  std::string out, err;
};

// Runs the built kelto program through the shell and checks its exit status, its JSON on stdout
// and its messages on stderr. The four parts of the stack start once for the whole class, while
// the data folder belongs to one test.
class KeltoCliTest : public ::testing::Test {
 protected:
  static integration::DevStack& stack() {
    static integration::DevStack s({"node", "legacy", "analytics", "identity"});
    return s;
  }
  static std::string Key(const std::string& id) { return stack().Player(id)["publicKey"].get<std::string>(); }

  // Runs kelto with the stack's config and a scratch data folder; bounded.
  CliRun Kelto(const std::string& args, const std::string& config = "") {
    const auto err = dir_.path() / "stderr.txt";
    // The arguments reach the shell as they are, so a test must quote what needs quoting. When the
    // 120 seconds run out, timeout itself exits with 124, which the status checks report as a
    // failure. Stderr goes to a file to keep stdout pure JSON.
    const std::string cmd = "timeout 120 '" + std::string(TF_BIN_DIR) + "/kelto' --config '" +
                            (config.empty() ? stack().configFile().string() : config) + "' --data-dir '" +
                            dir_.path().string() + "' " + args + " 2>'" + err.string() + "'";
    CliRun r;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // The output has been read to its end by now; waiting for the exit first could block for good
    // on a child that is stuck writing to a full pipe.
    const int rc = pclose(p);
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(err);
    std::stringstream s;
    s << in.rdbuf();
    r.err = s.str();
    return r;
  }

  // Runs within one test share this folder, so a file written here before a run is seen by the
  // command.
  tests::ScratchDir dir_;
};

TEST_F(KeltoCliTest, ItemsPrintInFetchedOrderWithTheirTokenIds) {
  const auto r = Kelto("items --public-key " + Key("dev"));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto got = nlohmann::json::parse(r.out);
  const auto& want = stack().Player("dev")["items"];
  ASSERT_EQ(got.size(), want.size());
  // Compares by index, so the same items in another order would fail.
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i]["token_id"], want[i]["tokenId"]);
    EXPECT_EQ(got[i]["classical_element"], want[i]["values"]["classical_element"]);
    EXPECT_EQ(got[i]["damage_nd"], want[i]["values"]["damage_nd"]);
    EXPECT_EQ(got[i].size(), 9u);  // the eight fields of the item record and token_id
  }
}

TEST_F(KeltoCliTest, AvatarsAsCustomRecordsWithAnOverrideFile) {
  // The forced avatar is one of the other player's, so its place at the front of the dev player's
  // list can only come from the override file.
  const auto& other = stack().Player("other")["avatars"][0];
  std::filesystem::create_directories(dir_.path() / "Kelto");
  // The unnamed stream closes at the end of this statement, so the file is complete before kelto
  // starts.
  std::ofstream(dir_.path() / "Kelto" / "kelto-assets-override.json")
      << R"({"forced_assets":{"avatars":[)" << other["tokenId"].get<std::string>()
      << R"(]},"first_avatar_property_override":{"hat":"crown"}})";
  const auto r = Kelto("avatars --record custom-avatar --public-key " + Key("dev"));
  ASSERT_EQ(r.status, 0) << r.err;
  const auto got = nlohmann::json::parse(r.out);
  ASSERT_EQ(got.size(), 1 + stack().Player("dev")["avatars"].size());
  EXPECT_EQ(got[0]["token_id"], other["tokenId"]);
  // The property override touches the hat of the first avatar alone: its mask keeps the stored
  // value, and the second avatar keeps its own hat.
  EXPECT_EQ(got[0]["hat"], "crown");
  EXPECT_EQ(got[0]["mask"], other["values"]["mask"]);
  EXPECT_EQ(got[1]["hat"], stack().Player("dev")["avatars"][0]["values"]["hat"]);
}

TEST_F(KeltoCliTest, LegacyAddThenList) {
  // Both commands use the same asset, game and player. The game name is this test's own, which is
  // why the list can be expected to hold exactly one record.
  const std::string where = "--asset-type item --asset-id 4 --game cli-game --public-key " + Key("dev");
  // Only the add passes an id token; the list below works without one.
  const auto add = Kelto("legacy add " + where + " --data 'upgrade_5' --id-token " + stack().IdToken("dev"));
  ASSERT_EQ(add.status, 0) << add.err;
  EXPECT_EQ(nlohmann::json::parse(add.out)["data"], "upgrade_5");
  const auto list = Kelto("legacy list " + where);
  ASSERT_EQ(list.status, 0) << list.err;
  const auto got = nlohmann::json::parse(list.out);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["legacyRecordType"], "Achievement");
  EXPECT_EQ(got[0]["assetId"], "4");
  EXPECT_EQ(got[0]["gameAddress"], "cli-game");
  EXPECT_EQ(got[0]["data"], "upgrade_5");
  EXPECT_FALSE(got[0]["timestamp"].get<std::string>().empty());
}

TEST_F(KeltoCliTest, AFailedNetworkStepExitsNonZeroWithTheReason) {
  const auto bad = dir_.path() / "down.json";
  std::ofstream down(bad);
  // Connections to port 1 on loopback are expected to be refused, so the commands fail fast and do
  // not wait for a timeout.
  down << R"({"SmartContractUrl":"http://127.0.0.1:1","AssetLegacyServicesUrl":"http://127.0.0.1:1/asset-legacy",)"
       << R"("AnalyticsUrl":"http://127.0.0.1:1/track"})";
  // The stream stays in scope, so it is closed by hand to get the text onto the disk before kelto
  // reads it.
  down.close();
  const auto items = Kelto("items --public-key " + Key("dev"), bad.string());
  EXPECT_EQ(items.status, 1);
  EXPECT_TRUE(items.out.empty());
  EXPECT_NE(items.err.find("kelto: items: Failed to read items: balanceOf: the node could not be reached"),
            std::string::npos)
      << items.err;
  const auto list = Kelto("legacy list --asset-type avatar --asset-id 1 --public-key " + Key("dev"), bad.string());
  EXPECT_EQ(list.status, 1);
  EXPECT_NE(list.err.find("kelto: legacy list: "), std::string::npos) << list.err;
  // This run has the working config. It fails because no key is given and the scratch data folder
  // holds no earlier user to fall back on.
  const auto noUser = Kelto("avatars");
  EXPECT_EQ(noUser.status, 1);
  EXPECT_NE(noUser.err.find("Failed to authenticate last user"), std::string::npos) << noUser.err;
}

}  // namespace
