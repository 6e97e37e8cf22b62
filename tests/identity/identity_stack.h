#pragma once
// The identity tests against the development stack: one stack per test
// process (ctest runs each case in its own), the SDK pointed at it, the
// legacy service seen through a recording proxy, and the development
// issuer's login page driven the way a browser would drive it.

#include <gtest/gtest.h>

#include <httplib.h>

#include <cstring>
#include <memory>
#include <string>

#include "sdk/auth/token_store.h"
#include "sdk/services_env.h"
#include "tests/identity/identity_fixture.h"
#include "tests/integration/dev_stack.h"
#include "tests/integration/frame_pump.h"
#include "tests/integration/recording_proxy.h"

namespace identity_test {

using integration::FormEncode;

inline std::string HtmlUnescape(std::string s) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities)
    for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += std::strlen(to))
      s.replace(at, std::strlen(from), to);
  return s;
}

// What a browser does on the development issuer's page: loads `pageUrl`,
// picks `player` and submits the form. Returns the address the issuer sends
// the browser back to (the game's return address with the token), or a
// failure message starting with "!".
inline std::string SignInOnThePage(const std::string& pageUrl, const std::string& player) {
  const auto schemeEnd = pageUrl.find("://");
  const auto pathStart = pageUrl.find('/', schemeEnd + 3);
  httplib::Client client(pageUrl.substr(0, pathStart));
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  const auto page = client.Get(pageUrl.substr(pathStart));
  if (!page || page->status != 200) return "!the login page did not load: " + (page ? page->body : std::string("no answer"));
  std::string form = "player=" + FormEncode(player);
  for (const std::string field : {"success_url", "game_id"}) {
    const std::string start = "name=\"" + field + "\" value=\"";
    const size_t at = page->body.find(start);
    const size_t end = at == std::string::npos ? at : page->body.find('"', at + start.size());
    if (end == std::string::npos) return "!the page has no " + field;
    form += "&" + field + "=" + FormEncode(HtmlUnescape(page->body.substr(at + start.size(), end - at - start.size())));
  }
  const auto signedIn = client.Post("/login/", form, "application/x-www-form-urlencoded");
  if (!signedIn || signedIn->status != 302) return "!signing in failed: " + (signedIn ? signedIn->body : std::string("no answer"));
  return signedIn->get_header_value("Location");
}

class StackFixture : public IdentityFixture {
 protected:
  // The node (with the contracts and the players' tokens), the issuer, the
  // legacy records service and the analytics capture.
  static integration::DevStack& stack() {
    static integration::DevStack s({"node", "identity", "legacy", "analytics"});
    return s;
  }

  StackFixture() {
    KeltoConsts::ServicesEnv::ResetToDefaults();
    KeltoConsts::ServicesEnv::Load(stack().configFile());
    KeltoConsts::ServicesEnv::HttpListenerUrl = "http://127.0.0.1:" + std::to_string(FreePort()) + "/auth/";
    const std::string legacy = KeltoConsts::ServicesEnv::AssetLegacyServicesUrl;
    const std::string origin = legacy.substr(0, legacy.find("/asset-legacy"));
    legacyProxy = std::make_unique<integration::RecordingProxy>(origin);
    KeltoConsts::ServicesEnv::AssetLegacyServicesUrl = legacyProxy->origin() + "/asset-legacy";
  }

  // An id token the issuer signs for `player` when they sign in for `gameId`.
  static std::string TokenFor(const std::string& player, const std::string& gameId = "KeltoDemo") {
    const std::string page = KeltoConsts::ServicesEnv::AuthServiceUrl + "?success_url=" +
                             FormEncode("tarnfell://auth") + "&game_id=" + FormEncode(gameId);
    const std::string back = SignInOnThePage(page, player);
    const std::string prefix = "tarnfell://auth?token=";
    EXPECT_EQ(back.rfind(prefix, 0), 0u) << back;
    return back.rfind(prefix, 0) == 0 ? back.substr(prefix.size()) : "";
  }
  // Stores `player`'s token as the last login of `gameId`, for remember-me,
  // with the issuer's key set cached as an earlier run would have left it.
  void RememberLogin(const std::string& player, const std::string& gameId = "KeltoDemo") {
    const std::string token = TokenFor(player, gameId);
    KeltoServices::TokenStore::Save(gameId, token);
    auto checked = std::make_shared<bool>(false);
    KeltoServices::TokenVerifier::Shared().Check(token, [checked](auto, auto) { *checked = true; });
    ASSERT_TRUE(Pump([checked] { return *checked; }, 30)) << "no key set from the issuer";
  }

  // Legacy reads that passed the proxy for one asset kind ("avatar", "item").
  size_t LegacyReads(const std::string& kind) const {
    size_t n = 0;
    for (const auto& call : legacyProxy->Calls())
      if (call.method == "GET" && call.path.find("/asset-legacy/" + kind) != std::string::npos) ++n;
    return n;
  }

  template <class F>
  bool Pump(F done, double seconds = 60) {
    return integration::PumpUntil(*engine, done, seconds);
  }

  std::unique_ptr<integration::RecordingProxy> legacyProxy;
};

}  // namespace identity_test
