/*
 * Checks how the process-wide service settings are filled: built-in defaults with at most one JSON
 * file laid over them. Load takes the path it is given, else the file named by KELTO_CONFIG, else
 * tarnfell/kelto.json in the config folder, else nothing. A file changes just the keys it names,
 * so a test that loads twice resets in between. A file that is refused raises ConfigError and
 * leaves the settings as they were.
 */
#include "sdk/services_env.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/common/scratch.h"

namespace {

using KeltoConsts::ConfigError;
using KeltoConsts::ServicesEnv;

// The settings are static and the environment belongs to the process, so both outlive a test.
// SetUp and TearDown therefore each restore the defaults and clear KELTO_CONFIG.
class ServicesEnvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesEnv::ResetToDefaults();
    unsetenv("KELTO_CONFIG");
    // Points the config folder at the scratch directory, so that a kelto.json belonging to whoever
    // runs the tests is not picked up.
    setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
  }
  void TearDown() override {
    ServicesEnv::ResetToDefaults();
    unsetenv("KELTO_CONFIG");
  }
  // Creates parent folders because a name may contain one, as "tarnfell/kelto.json" does. The
  // temporary stream closes at the end of its statement, so the text is in the file before Load
  // opens it. Writing the same name again replaces the content.
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto p = dir_.path() / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p;
  }
  tests::ScratchDir dir_;
};

TEST_F(ServicesEnvTest, DefaultsPointAtLoopback) {
  ServicesEnv::Load();  // no file anywhere: defaults
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  for (const std::string* url : {&ServicesEnv::AuthServiceUrl, &ServicesEnv::AssetLegacyServicesUrl,
                                 &ServicesEnv::AnalyticsUrl, &ServicesEnv::SmartContractUrl, &ServicesEnv::AuthJwksUrl})
    EXPECT_EQ(url->rfind("http://127.0.0.1:", 0), 0u) << *url;
  EXPECT_EQ(ServicesEnv::HttpListenerUrl, "http://127.0.0.1:6700/auth/");
  EXPECT_EQ(ServicesEnv::AuthServiceUrl.back(), '/');
  EXPECT_EQ(ServicesEnv::AnalyticsToken.size(), 32u);
  EXPECT_EQ(ServicesEnv::SmartContractAvatars.size(), 42u);
  EXPECT_EQ(ServicesEnv::RequestTimeoutSeconds, 30.0);
}

TEST_F(ServicesEnvTest, ExplicitFileThenEnvironmentThenConfigFolder) {
  const auto explicitFile = Write("a.json", R"({"SmartContractUrl":"http://a:1","AuthIssuer":"https://a"})");
  const auto envFile = Write("b.json", R"({"SmartContractUrl":"http://b:1"})");
  Write("tarnfell/kelto.json", R"({"SmartContractUrl":"http://c:1","RequestTimeoutSeconds":5})");

  ServicesEnv::Load();
  EXPECT_EQ(ServicesEnv::SmartContractUrl, "http://c:1");
  EXPECT_EQ(ServicesEnv::RequestTimeoutSeconds, 5.0);

  ServicesEnv::ResetToDefaults();
  setenv("KELTO_CONFIG", envFile.c_str(), 1);
  // The folder file still exists with its timeout of 5. Getting 30 below shows that one file is
  // chosen and the others are not merged in beneath it.
  ServicesEnv::Load();
  EXPECT_EQ(ServicesEnv::SmartContractUrl, "http://b:1");
  EXPECT_EQ(ServicesEnv::RequestTimeoutSeconds, 30.0);  // absent keys keep their defaults

  ServicesEnv::ResetToDefaults();
  // KELTO_CONFIG still names b.json here, so this also shows that a path argument wins over the
  // variable.
  ServicesEnv::Load(explicitFile);
  EXPECT_EQ(ServicesEnv::SmartContractUrl, "http://a:1");
  EXPECT_EQ(ServicesEnv::AuthIssuer, "https://a");
  // Setting AuthIssuer does not move the key set address; a config that changes the issuer has to
  // name AuthJwksUrl as well.
  EXPECT_EQ(ServicesEnv::AuthJwksUrl, "http://127.0.0.1:8787/.well-known/jwks.json");
}

TEST_F(ServicesEnvTest, BatchSettingsAreOffByDefaultAndComeBackToTheirDefaults) {
  EXPECT_FALSE(ServicesEnv::BatchRequests);
  EXPECT_EQ(ServicesEnv::BatchLimit, 100);
  EXPECT_EQ(ServicesEnv::LegacyReadsInFlight, 4);
  // Each value differs from its default, so the checks after the reset cannot pass on a setting
  // that was never loaded.
  ServicesEnv::Load(Write("batch.json", R"({"BatchRequests":true,"BatchLimit":25,"LegacyReadsInFlight":2})"));
  EXPECT_TRUE(ServicesEnv::BatchRequests);
  EXPECT_EQ(ServicesEnv::BatchLimit, 25);
  EXPECT_EQ(ServicesEnv::LegacyReadsInFlight, 2);
  ServicesEnv::ResetToDefaults();
  EXPECT_FALSE(ServicesEnv::BatchRequests);
  EXPECT_EQ(ServicesEnv::BatchLimit, 100);
  EXPECT_EQ(ServicesEnv::LegacyReadsInFlight, 4);
}

TEST_F(ServicesEnvTest, BadConfigsNameTheFaultAndChangeNothing) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {R"({"SmartContractUrl":"http://x","SmartContractUrll":"typo"})", "unknown key \"SmartContractUrll\""},
      {R"({"AnalyticsToken":42})", "\"AnalyticsToken\" must be a string"},
      {R"({"RequestTimeoutSeconds":-1})", "RequestTimeoutSeconds"},
      {R"({"BatchRequests":"yes"})", "\"BatchRequests\" must be true or false"},
      {R"({"BatchRequests":true,"BatchLimit":0})", "\"BatchLimit\" must be a whole number from 1 to 100000"},
      {R"({"LegacyReadsInFlight":2.5})", "\"LegacyReadsInFlight\" must be a whole number"},
      {R"(["SmartContractUrl"])", "must be an object"},
      {R"({"SmartContractUrl":)", "malformed JSON"},
  };
  for (const auto& c : cases) {
    const auto file = Write("bad.json", c.text);
    // A plain try is used because the message is examined as well: it must name both the fault and
    // the file.
    try {
      ServicesEnv::Load(file);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const ConfigError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(ServicesEnv::SmartContractUrl, "http://127.0.0.1:8545");
    EXPECT_FALSE(ServicesEnv::BatchRequests);
  }
  // A file named outright, by argument or by variable, has to exist. Only the config folder may
  // lack one, in which case the defaults stand.
  EXPECT_THROW(ServicesEnv::Load(dir_.path() / "missing.json"), ConfigError);
  setenv("KELTO_CONFIG", (dir_.path() / "missing.json").c_str(), 1);
  EXPECT_THROW(ServicesEnv::Load(), ConfigError);
}

}  // namespace
