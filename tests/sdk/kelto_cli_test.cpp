// The kelto program, run as a user would run it.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sys/stat.h>

#include "platform/settings/data_folder.h"
#include "platform/settings/settings.h"
#include "sdk/auth/token_store.h"
#include "sdk/dna/kelto_dna_custom_avatar.h"
#include "sdk/dna/kelto_dna_default_item.h"
#include "tests/common/scratch.h"
#include "tests/sdk/sdk_test_support.h"

namespace {

using nlohmann::json;

// Goes to the fixtures and, in the token and login tests, into the config as AuthIssuer. The two
// must agree, or the program refuses the fixtures' tokens.
constexpr const char* kIssuer = "https://issuer.tarnfell.test";

class KeltoCli : public ::testing::Test {
 protected:
  // Builds one shell line, env then '<kelto>' --data-dir '<folder>' then args, and returns the
  // exit status. Only the two paths are quoted here: a caller quotes the paths inside args itself
  // and ends env with a space, or it would run into the program's name.
  int Kelto(const std::string& args, json* out, std::string* err = nullptr, const std::string& env = "") {
    std::string text, line = env + "'";
    line.append(sdktest::BinPath("kelto").string()).append("' --data-dir '").append(data_.path().string());
    line.append("' ").append(args);
    const int status = sdktest::Run(line, &text, err);
    // No output gives a null value. Output that is not JSON makes parse throw, which fails the
    // test, so a command whose out is read has to print JSON and nothing else.
    if (out) *out = text.empty() ? json() : json::parse(text);
    return status;
  }
  // A new folder for each test, shared by the runs within it: what one run stores, the next one
  // finds.
  tests::ScratchDir data_;
};

TEST_F(KeltoCli, AnAddressWithoutTheKeccakModuleNamesIt) {
  // The program alone in a folder: the module it loads at the first hash is not beside it.
  const auto program = tests::PlaceAlone(sdktest::BinPath("kelto"), data_.path());
  std::string text, err;
  // A well-formed key, so that the run gets past reading its argument and as far as the hash,
  // where the module is loaded.
  const std::string key =
      "0479be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f8179"
      "8483ada7726a3c4655da4fbfc0e1108a8fd17b448a68554199c47d08ffb10d4b8";
  EXPECT_NE(0, sdktest::Run("'" + program.string() + "' --data-dir '" + data_.path().string() + "' address " + key,
                            &text, &err));
  // The match stops after the colon: the path is pinned, and the reason that follows it is left to
  // the system's loader.
  EXPECT_NE(std::string::npos,
            err.find("cannot load the Keccak module " + (data_.path() / "libtarnfell-keccak.so").string() + ": "))
      << err;
}

// The expected addresses come from the Node fixtures, so the program is held to a second
// implementation and not to its own output. The last run checks that a bad digit is named.
TEST_F(KeltoCli, AddressMatchesEthers) {
  const json& f = sdktest::NodeFixtures(kIssuer);
  ASSERT_FALSE(f.is_null());
  for (int i = 0; i < 3; ++i) {
    json out;
    ASSERT_EQ(Kelto("address " + f["addresses"][i]["uncompressed"].get<std::string>(), &out), 0);
    EXPECT_EQ(out["Address"], f["addresses"][i]["address"]);
  }
  std::string err;
  EXPECT_NE(Kelto("address 02zz", nullptr, &err), 0);
  EXPECT_NE(err.find("Character 'z'"), std::string::npos) << err;
}

TEST_F(KeltoCli, DecodeDnaPrintsOneKeyPerField) {
  json out;
  std::string err0;
  ASSERT_EQ(Kelto("decode-dna --filter avatar --record custom-avatar a6bd6400ff00000000ff0000", &out, &err0), 0) << err0;
  std::vector<std::string> keys;
  // Both lists end up sorted, so comparing them finds a missing key as well as one too many,
  // whatever order the record declares its fields in.
  for (const auto& [k, v] : out.items()) keys.push_back(k);
  std::vector<std::string> fields;
  for (auto n : Tarnfell::KeltoIntegration::KeltoDNACustomAvatar().FieldNames()) fields.emplace_back(n);
  std::sort(fields.begin(), fields.end());  // the reader sorts keys
  EXPECT_EQ(keys, fields);
  EXPECT_EQ(out["mask"], "skull");
  EXPECT_EQ(out["primary_color"], json({1.0, 0.0, 0.0, 1.0}));

  // A filter file of our own that fills nothing: every text is null.
  const auto filter = data_.path() / "empty.json";
  // With no rules nothing is written into the record, so the output shows its initial values: null
  // for a text, 0 for a number, and still one key for each field.
  std::ofstream(filter) << "[]";
  ASSERT_EQ(Kelto("decode-dna --filter '" + filter.string() + "' --record item 00", &out), 0);
  EXPECT_TRUE(out["classical_element"].is_null());
  EXPECT_EQ(out["damage_nd"], 0);
  EXPECT_EQ(out.size(), KeltoEntities::DNA::KeltoDNADefaultItem().FieldNames().size());

  // Each run must fail and name its own cause. The second one is valid hexadecimal, so it passes
  // the check that stops the first and fails only when it is held against the filter.
  const struct {
    std::string args, says;
  } bad[] = {
      {"decode-dna --record item 0x12", "not hexadecimal"},
      {"decode-dna --record item 12", "does not fit the filter"},
      {"decode-dna --filter /nowhere.json 12", "/nowhere.json"},
      {"decode-dna --record cat 12", "cat"},
  };
  for (const auto& b : bad) {
    std::string err;
    EXPECT_NE(Kelto(b.args, nullptr, &err), 0) << b.args;
    EXPECT_NE(err.find(b.says), std::string::npos) << b.args << ": " << err;
  }
}

TEST_F(KeltoCli, TokenVerifyPrintsTheUserOrTheReason) {
  const json& f = sdktest::NodeFixtures(kIssuer);
  ASSERT_FALSE(f.is_null());
  // Gives the key set for whatever path is asked. It has to live as long as the runs below,
  // because the program fetches the keys from it to check a signature.
  sdktest::TestServer jwks([&](const sdktest::TestServer::Seen&) {
    return sdktest::TestServer::Reply{200, f["jwks"].dump()};
  });
  const auto config = data_.path() / "kelto.json";
  std::ofstream(config) << json{{"AuthIssuer", kIssuer}, {"AuthJwksUrl", jwks.Url("/jwks")}}.dump();
  json out;
  ASSERT_EQ(Kelto("--config '" + config.string() + "' token verify " + f["tokens"]["rs256"].get<std::string>(), &out), 0);
  EXPECT_EQ(out, json({{"PublicKey", f["user"]["publicKey"]},
                       {"Name", "Ada"},
                       {"Email", "ada@example.test"},
                       {"ProfileImageUrl", "https://example.test/ada.png"}}));
  std::string err;
  // The exit status is pinned to 1, not merely to a failure, since scripts can tell a refused
  // token by it.
  EXPECT_EQ(Kelto("--config '" + config.string() + "' token verify " + f["attacks"]["algNone"].get<std::string>(),
                  &out, &err),
            1);
  EXPECT_NE(err.find("\"none\" is not accepted"), std::string::npos) << err;
  // Without the config the issuer differs: no user.
  EXPECT_EQ(Kelto("token verify " + f["tokens"]["rs256"].get<std::string>(), &out, &err), 1);
}

// The program runs as a process of its own and starts the script below through BROWSER. The script
// calls back to the listener with a token, the program checks it against the key server here,
// prints the user and exits; the test then reads what was left in the data folder.
TEST_F(KeltoCli, LoginThroughTheLoopbackListenerStoresTheToken) {
  const json& f = sdktest::NodeFixtures(kIssuer);
  ASSERT_FALSE(f.is_null());
  sdktest::TestServer jwks([&](const sdktest::TestServer::Seen&) {
    return sdktest::TestServer::Reply{200, f["jwks"].dump()};
  });
  const std::string listener = "http://127.0.0.1:" + std::to_string(sdktest::FreePort()) + "/auth/";
  const auto config = data_.path() / "kelto.json";
  std::ofstream(config) << json{{"AuthIssuer", kIssuer},
                                {"AuthJwksUrl", jwks.Url("/jwks")},
                                {"AuthServiceUrl", "https://login.test/"},
                                {"HttpListenerUrl", listener}}
                               .dump();
  // A "browser" that finishes the login at once: it follows success_url with the token.
  const auto browser = data_.path() / "browser.sh";
  std::ofstream(browser) << "#!/bin/sh\n"
                            "echo \"$1\" > \"$(dirname \"$0\")/opened\"\n"
                            "back=\"${1#*success_url=}\"; back=\"${back%%&*}\"\n"
                            "exec curl -s -o /dev/null \"${back}?token=$KELTO_TEST_TOKEN\"\n";
  ::chmod(browser.c_str(), 0755);
  json out;
  std::string err;
  const std::string token = f["tokens"]["es256"];
  // The two variables stand before the program in the shell line, so they reach it and the browser
  // it starts, but not this process. The space at the end parts them from the program's path.
  ASSERT_EQ(Kelto("--config '" + config.string() + "' login --game-id g1 --timeout 20", &out, &err,
                  "BROWSER='" + browser.string() + "' KELTO_TEST_TOKEN=" + token + " "),
            0)
      << err;
  EXPECT_EQ(out["Name"], "Ada");
  EXPECT_EQ(out["PublicKey"], f["user"]["publicKey"]);
  std::ifstream opened(data_.path() / "opened");
  std::string url;
  std::getline(opened, url);
  // The return address carries the login's state: 32 hexadecimal digits.
  const std::string head = "https://login.test/?success_url=" + listener, tail = "/&game_id=g1";
  // The length is asserted before the parts are compared: substr throws when it starts past the
  // end, and only the exact length shows that nothing stands between the state and the tail.
  ASSERT_EQ(url.size(), head.size() + 32 + tail.size()) << url;
  EXPECT_EQ(url.substr(0, head.size()), head);
  EXPECT_EQ(url.substr(head.size() + 32), tail);
  // The token is stored, sealed, for the next start.
  platform::ResetSettings();
  // This process now reads the folder the program wrote to, so the token is found through the
  // store itself, under the same game id.
  platform::SetDataFolder(data_.path());
  EXPECT_EQ(KeltoServices::TokenStore::Load("g1"), token);
  platform::ResetSettings();
  // The data folder is a setting of the whole process; later tests must not keep pointing at a
  // scratch folder that is about to go.
  platform::SetDataFolder({});
}

}  // namespace
