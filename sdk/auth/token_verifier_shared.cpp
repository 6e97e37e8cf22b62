/*
 * Supplies the process-wide verifier and its HTTP key source, apart from the verifier's own logic,
 * which knows only a fetcher function.
 */
#include "platform/web/web_request.h"
#include "sdk/auth/token_verifier.h"

namespace KeltoServices {
namespace {

std::optional<std::string> FetchOverHttp(const std::string& url, std::string* error) {
  auto request = platform::WebRequest::Get(url);
  request->SendBlocking();
  if (request->result() != platform::WebResult::Success) {
    if (error) *error = "cannot fetch the key set " + url + ": " + request->error();
    return std::nullopt;
  }
  return request->text();
}

}  // namespace

TokenVerifier& TokenVerifier::Shared() {
  // Built once, on the first call; its key cache then serves later callers.
  static TokenVerifier verifier = [] {
    TokenVerifier v;
    v.SetFetcher(&FetchOverHttp);
    return v;
  }();
  return verifier;
}

}  // namespace KeltoServices
