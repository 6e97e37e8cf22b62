/*
 * Takes one web request from sending to its single finish. Send() passes the request to the
 * current engine's WebClient, or finishes it at once when there is none, and returns a routine
 * that waits for the end. Finish() records the outcome, runs the completion callback and then
 * wakes the waiting routines. The two default limits are globals, used by requests that have no
 * positive value of their own.
 */
#include "platform/web/web_request.h"

#include "platform/engine/engine.h"
#include "platform/web/web_client.h"

namespace platform {
namespace {

double g_defaultTimeout = 30.0;
constexpr int64_t kMaxResponseBytes = 4 * 1024 * 1024;
int64_t g_defaultMaxResponseBytes = kMaxResponseBytes;

// Parks only while the request is unfinished, so awaiting one that is already done goes straight
// on. The shared_ptr parameter lives in the coroutine frame and keeps the request, and with it the
// waiters list, alive during the wait.
Routine WaitDone(std::shared_ptr<WebRequest> request, std::vector<WakeKey>* waiters) {
  if (!request->isDone()) co_await Park([waiters](WakeKey key) { waiters->push_back(key); });
}

}  // namespace

std::string_view WebResultName(WebResult result) {
  switch (result) {
    case WebResult::InProgress: return "InProgress";
    case WebResult::Success: return "Success";
    case WebResult::ConnectionError: return "ConnectionError";
    case WebResult::ProtocolError: return "ProtocolError";
  }
  return "";
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::make_shared<WebRequest>("GET", std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body) {
  auto r = std::make_shared<WebRequest>("POST", std::move(url));
  r->SetBody(std::move(body));
  return r;
}

WebRequest::WebRequest(std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)) {}

WebRequest::~WebRequest() = default;

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  headers_[std::move(name)] = std::move(value);
}

// The default is looked up on each call, so a later SetDefaultTimeout also reaches requests
// already created.
double WebRequest::timeout() const { return timeout_ > 0 ? timeout_ : g_defaultTimeout; }

void WebRequest::SetDefaultTimeout(double seconds) {
  g_defaultTimeout = seconds > 0 ? seconds : 30.0;
}
double WebRequest::DefaultTimeout() { return g_defaultTimeout; }

int64_t WebRequest::maxResponseBytes() const {
  return maxResponseBytes_ > 0 ? maxResponseBytes_ : g_defaultMaxResponseBytes;
}

void WebRequest::SetDefaultMaxResponseBytes(int64_t bytes) {
  g_defaultMaxResponseBytes = bytes > 0 ? bytes : kMaxResponseBytes;
}
int64_t WebRequest::DefaultMaxResponseBytes() { return g_defaultMaxResponseBytes; }

Routine WebRequest::Send() {
  auto self = shared_from_this();
  if (!sent_) {
    sent_ = true;
    if (WebClient* client = WebClient::ForCurrentEngine())
      client->Start(self);
    else
      Finish(0, "no engine runs web requests here", true);
  }
  return WaitDone(self, &waiters_);
}

void WebRequest::Abort() {
  if (done_ || !transfer_) return;
  if (WebClient* client = WebClient::ForCurrentEngine()) client->Abort(*this);
}

void WebRequest::Finish(long status, std::string error, bool connectionFailed) {
  // The first outcome stands; a second call changes nothing and runs no callback.
  if (done_) return;
  done_ = true;
  transfer_ = nullptr;
  status_ = status;
  error_ = std::move(error);
  result_ = connectionFailed ? WebResult::ConnectionError
            : status >= 400  ? WebResult::ProtocolError
                             : WebResult::Success;
  // Keep ourselves alive through the callbacks even if they drop the last owner.
  auto self = shared_from_this();
  if (completion_) {
    // Moved to a local first, so a callback that sets a new completion does not destroy the
    // function being run.
    Completion c = std::move(completion_);
    c(*this);
  }
  if (Engine* engine = Engine::TryCurrent())
    for (const WakeKey& key : waiters_) engine->Wake(key);
  waiters_.clear();
}

}  // namespace platform
