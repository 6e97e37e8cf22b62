// The development stack's legacy service takes a write only from the player
// it is for: the Bearer token must verify against the stack's issuer and
// name the body's playerAddress. Reads stay open.

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "sdk/services/kelto_legacy_service.h"
#include "sdk/services_env.h"
#include "tests/common/scratch.h"
#include "tests/integration/dev_stack.h"
#include "tests/integration/frame_pump.h"

namespace {

using KeltoConsts::ServicesEnv;
using KeltoEntities::KeltoLegacyRecord;
using KeltoEnums::LegacyRecordTypeEnum;
using KeltoServices::KeltoLegacyService;

integration::DevStack& Stack() {
  static integration::DevStack s({"legacy", "identity"});
  return s;
}

TEST(LegacyWrites, OnlyTheTokenOfThePlayerWrittenForIsTaken) {
  tests::ScratchData data;
  ServicesEnv::ResetToDefaults();
  ServicesEnv::Load(Stack().configFile());
  platform::Engine engine;
  platform::CapturingLog log;
  const std::string devKey = Stack().Player("dev")["publicKey"];
  const std::string devToken = Stack().IdToken("dev");
  // A character inside the signature (the last one may carry only padding bits).
  std::string forged = devToken;
  char& flipped = forged[forged.rfind('.') + 5];
  flipped = flipped == 'A' ? 'B' : 'A';

  const struct Case {
    const char* what;
    std::string token;
    bool stored;
    const char* serviceSays;
  } cases[] = {
      {"no token", "", false, R"(a write needs \"Authorization: Bearer <id token>\")"},
      {"another player's token", Stack().IdToken("other"), false, R"(not \"playerAddress\")"},
      {"a changed signature", forged, false, "the token does not verify"},
      {"the player's own token", devToken, true, ""},
  };
  auto& legacy = engine.CreateObject("KeltoServices").AddComponent<KeltoLegacyService>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    legacy.idToken = [token = c.token] { return token; };
    std::optional<bool> stored;
    std::string why;
    legacy.AddAssetLegacy(
        KeltoLegacyRecord(LegacyRecordTypeEnum::Achievement, "31", "g1", c.what), "item", devKey,
        [&] { stored = true; }, [&](const std::string& w) { stored = false, why = w; });
    ASSERT_TRUE(integration::PumpUntil(engine, [&] { return stored.has_value(); }));
    EXPECT_EQ(*stored, c.stored) << why;
    if (!c.stored) {
      EXPECT_NE(why.find(c.token.empty() || std::string(c.what) == "a changed signature" ? "401" : "403"),
                std::string::npos)
          << why;
      EXPECT_TRUE(log.Contains(platform::LogLevel::Info, c.serviceSays)) << "the service's answer is logged";
    }
  }

  // Anyone may read, without a token: only the accepted record is there.
  legacy.idToken = nullptr;
  std::optional<std::vector<KeltoLegacyRecord>> records;
  legacy.GetAssetLegacy("31", "item", "g1", devKey, [&](auto r) { records = std::move(r); });
  ASSERT_TRUE(integration::PumpUntil(engine, [&] { return records.has_value(); }));
  ASSERT_EQ(records->size(), 1u);
  EXPECT_EQ((*records)[0].data, "the player's own token");
  ServicesEnv::ResetToDefaults();
}

}  // namespace
