// The configured chain id against the development stack's real node, which
// is on chain 80001.

#include <gtest/gtest.h>

#include "sdk/contracts/kelto_smart_contract_manager.h"
#include "sdk/dna/kelto_dna_default_item.h"
#include "sdk/services_env.h"
#include "tests/common/scratch.h"
#include "tests/integration/dev_stack.h"
#include "tests/integration/frame_pump.h"

namespace {

using KeltoConsts::ServicesEnv;

TEST(ChainCheck, TheRealNodeMatchesItsChainAndNoOther) {
  static integration::DevStack stack({"node"});
  tests::ScratchData data;
  platform::Engine engine;
  const auto& dev = stack.Player("dev");
  const struct Case {
    const char* config;
    const char* failure;
  } cases[] = {
      {R"({"ChainId":80001})", ""},
      {R"({"ChainId":1})", "is on chain 80001, not on chain 1 (ChainId)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    ServicesEnv::ResetToDefaults();
    ServicesEnv::Load(stack.configFile());
    ServicesEnv::Apply(c.config, "test");
    auto& manager = engine.CreateObject("KeltoServices").AddComponent<KeltoServices::KeltoSmartContractManager>();
    std::shared_ptr<KeltoServices::KeltoSmartContractManager::Records<KeltoEntities::DNA::KeltoDNADefaultItem>> list;
    std::string failure;
    manager.GetItems<KeltoEntities::DNA::KeltoDNADefaultItem>(
        KeltoEntities::KeltoUser(dev["publicKey"].get<std::string>()),
        KeltoServices::DNA::KeltoDNAFilter::DefaultItemFilter(), [&](auto l) { list = l; },
        [&](const std::string& why) { failure = why; });
    ASSERT_TRUE(integration::PumpUntil(engine, [&] { return list || !failure.empty(); }));
    if (*c.failure) {
      EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
      EXPECT_FALSE(list);
    } else {
      ASSERT_TRUE(list) << failure;
      EXPECT_EQ(list->size(), dev["items"].size());
    }
  }
  ServicesEnv::ResetToDefaults();
}

}  // namespace
