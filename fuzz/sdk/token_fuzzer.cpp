// Token handling: any text through the verifier (against a fixed key set,
// no network) and any JSON payload through the user extraction. Neither may
// crash or accept what it cannot check; errors are typed.

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/auth/token_user.h"
#include "sdk/auth/token_verifier.h"

namespace {

KeltoServices::TokenVerifier& Verifier() {
  static KeltoServices::TokenVerifier v = [] {
    KeltoServices::TokenVerifier t;
    t.SetIssuer("https://issuer.fuzz", "https://issuer.fuzz/jwks");
    t.SetFetcher([](const std::string&, const KeltoServices::TokenVerifier::FetchDone& done) {
      done(R"({"keys":[
        {"kty":"EC","crv":"P-256","kid":"es-1","alg":"ES256","use":"sig",
         "x":"G809Y3CbSX3RxWnaJUmOyHbkUuJHFIFUlOuZ78yOi1E","y":"_8y70oauQdZACM50oFouDVt3G_d-shMCMtrbVbyStdo"},
        {"kty":"RSA","kid":"rs-1","n":"AQAB","e":"AQAB"},
        {"kty":"oct","kid":"hs-1","k":"c2VjcmV0"}]})", "");
    });
    return t;
  }();
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  // Nothing the fuzzer writes carries a valid ES256 signature of the fixed key.
  if (Verifier().Verify(text, &why)) __builtin_trap();
  try {
    const auto payload = nlohmann::json::parse(text);
    if (payload.is_object()) (void)KeltoServices::UserFromPayload(payload);
  } catch (const nlohmann::json::exception&) {
  } catch (const KeltoServices::TokenPayloadError&) {
  }
  return 0;
}
