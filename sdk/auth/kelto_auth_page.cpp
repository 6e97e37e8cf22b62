// KeltoAuth's login by redirect, for a program that runs in a web page.

#include <chrono>
#include <cmath>

#include "platform/browser/page.h"
#include "platform/engine/handle.h"
#include "platform/log/log.h"
#include "sdk/auth/kelto_auth.h"
#include "sdk/auth/page_return.h"
#include "sdk/services_env.h"

namespace KeltoServices {
namespace {

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

const std::string kKey(kPendingPageLoginKey);

}  // namespace

std::optional<std::string> KeltoAuth::BeginPageLogin(const std::string& state, const std::string& gameId) {
  platform::page::Page* page = platform::page::Current();
  if (!page) return std::nullopt;
  const auto wait = static_cast<int64_t>(std::ceil(KeltoConsts::ServicesEnv::LoginTimeoutSeconds));
  page->SetSessionValue(kKey, PendingText({state, gameId, Now() + wait}));
  return PageReturnAddress(page->Address(), state);
}

bool KeltoAuth::TakePageReturn(std::string_view gameId, const UserCallback& onComplete,
                               const FailureCallback& onFailure) {
  platform::page::Page* page = platform::page::Current();
  if (!page) return false;
  const PageReturn back = ReadPageReturn(page->Address());
  if (!back.any()) return false;
  // Read once: neither a reload nor a copy of the address brings it back.
  page->ReplaceAddress(back.address);
  std::optional<PendingPageLogin> pending;
  if (const auto text = page->SessionValue(kKey)) pending = ReadPending(*text);
  page->RemoveSessionValue(kKey);
  if (const auto why = RefusePageReturn(pending, back, gameId, Now())) {
    platform::Log::Warning("KeltoAuth- a login answer was refused: " + *why);
    return false;
  }
  platform::Handle<KeltoAuth> self(this);
  const std::string game(gameId);
  AcceptReturnedToken(back.token, game, onComplete, [self, game, onComplete, onFailure] {
    // The stored login, as if no answer had come.
    if (KeltoAuth* auth = self.get()) auth->LoginUserFromToken(game, onComplete, onFailure);
  });
  return true;
}

}  // namespace KeltoServices
