#include <utility>

#include "platform/engine/engine.h"
#include "platform/settings/data_folder.h"
#include "platform/web/web_request.h"
#include "sdk/auth/token_verifier.h"

namespace KeltoServices {
namespace {

// Answers once: with the request's result, or "aborted" when the request
// is dropped unanswered (its engine went), so that no check waits forever.
class OnceDone {
 public:
  explicit OnceDone(TokenVerifier::FetchDone done) : done_(std::move(done)) {}
  ~OnceDone() {
    if (done_) done_(std::nullopt, "the key set request was dropped");
  }
  void operator()(std::optional<std::string> text, std::string error) {
    if (auto d = std::exchange(done_, {})) d(std::move(text), std::move(error));
  }

 private:
  TokenVerifier::FetchDone done_;
};

// Through the frame loop: the answer comes in a later frame.
void FetchOverHttp(const std::string& url, TokenVerifier::FetchDone done) {
  if (!platform::Engine::TryCurrent()) {
    done(std::nullopt, "cannot fetch the key set " + url + ": no engine runs");
    return;
  }
  auto once = std::make_shared<OnceDone>(std::move(done));
  auto request = platform::WebRequest::Get(url);
  request->OnComplete([url, once](platform::WebRequest& r) {
    if (r.result() != platform::WebResult::Success)
      (*once)(std::nullopt, "cannot fetch the key set " + url + ": " + r.error());
    else
      (*once)(r.text(), "");
  });
  request->Send();
}

}  // namespace

TokenVerifier& TokenVerifier::Shared() {
  static TokenVerifier verifier = [] {
    TokenVerifier v;
    v.SetFetcher(&FetchOverHttp);
    v.SetCacheFile([] { return platform::DataFolder() / "Kelto" / "jwks.json"; });
    return v;
  }();
  return verifier;
}

}  // namespace KeltoServices
