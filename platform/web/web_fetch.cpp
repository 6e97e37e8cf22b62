// The browser build's transfers: the browser's fetch (emscripten_fetch),
// driven by the browser's own event loop. Finished transfers are queued by
// the fetch callbacks and completed in FrameBegin, on the frame loop, as
// the desktop client completes its own.

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <vector>

#include "platform/web/web_client.h"
#include "platform/web/web_request.h"

namespace platform {

// One request's fetch and what came of it. The callbacks reach it by its address through userData,
// so it lives on the heap and stays put while transfers_ grows or shrinks. They only fill it in;
// the request itself is finished later, by Complete.
struct WebTransfer {
  std::shared_ptr<WebRequest> request;
  emscripten_fetch_t* fetch = nullptr;
  std::vector<std::string> headerStore;
  std::vector<const char*> headerPointers;
  bool finished = false;
  bool failed = false;
  bool overLimit = false;
  int64_t announced = -1;  // the length the answer announced, when over the limit
  unsigned short status = 0;
  std::string statusText, body;
  std::map<std::string, std::string> headers;
};

namespace {

// The answer is dropped as soon as it is known to pass the request's byte
// limit, as the desktop client drops it.
void OnProgress(emscripten_fetch_t* fetch) {
  auto* t = static_cast<WebTransfer*>(fetch->userData);
  if (t->finished) return;
  const auto limit = static_cast<uint64_t>(t->request->maxResponseBytes());
  if (fetch->totalBytes > limit) t->announced = static_cast<int64_t>(fetch->totalBytes);
  // Two ways to pass a limit of 1000: an announced length of 5000 ends it at once, while with no
  // announced length (0) the bytes so far count, and 1100 ends it. Marking it finished leaves the
  // closing of the fetch to the next FrameBegin.
  if (fetch->totalBytes > limit || fetch->dataOffset + fetch->numBytes > limit) {
    t->overLimit = true;
    t->finished = true;
  }
}

// Serves success and error alike. A 404 arrives through onerror but has a status, so its body and
// headers are kept and it is judged only in Complete.
void OnDone(emscripten_fetch_t* fetch) {
  auto* t = static_cast<WebTransfer*>(fetch->userData);
  if (t->overLimit) return;
  t->finished = true;
  // Checks the final size too, in case no progress report showed the excess; exactly the limit is
  // still accepted.
  if (fetch->numBytes > static_cast<uint64_t>(t->request->maxResponseBytes())) {
    t->overLimit = true;
    return;
  }
  t->status = fetch->status;
  t->statusText = fetch->statusText;
  // Status 0: no answer at all (refused, blocked by the browser, timed out).
  t->failed = fetch->status == 0;
  if (fetch->numBytes > 0) t->body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  if (size_t size = emscripten_fetch_get_response_headers_length(fetch)) {
    std::string raw(size + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, raw.data(), raw.size());
    char** pairs = emscripten_fetch_unpack_response_headers(raw.c_str());
    // The array alternates name and value and ends with a null. Names are stored in lower case, so
    // Content-Type and content-type share one entry, and a repeated name keeps its last value.
    for (char** p = pairs; p && p[0] && p[1]; p += 2) {
      std::string name = p[0];
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      std::string value = p[1];
      while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) value.pop_back();
      t->headers[name] = value;
    }
    emscripten_fetch_free_unpacked_response_headers(pairs);
  }
}

}  // namespace

WebClient::WebClient(Engine& engine) : engine_(engine) {}

WebClient::~WebClient() { Shutdown(); }

void WebClient::Start(const std::shared_ptr<WebRequest>& request) {
  auto transfer = std::make_unique<WebTransfer>();
  transfer->request = request;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  // Copies at most the field's size less one; the init call above zeroed the struct, so the text
  // stays terminated.
  std::strncpy(attr.requestMethod, request->method().c_str(), sizeof(attr.requestMethod) - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.onsuccess = &OnDone;
  attr.onerror = &OnDone;
  attr.onprogress = &OnProgress;
  attr.timeoutMSecs = static_cast<unsigned long>(request->timeout() * 1000.0);
  attr.userData = transfer.get();
  for (const auto& [name, value] : request->requestHeaders()) {
    transfer->headerStore.push_back(name);
    transfer->headerStore.push_back(value);
  }
  // Pointers are taken only when headerStore is complete, since growing it could move the strings.
  // Two headers give name, value, name, value and the closing null.
  for (const std::string& s : transfer->headerStore) transfer->headerPointers.push_back(s.c_str());
  transfer->headerPointers.push_back(nullptr);
  attr.requestHeaders = transfer->headerPointers.data();
  if (request->method() != "GET") {
    attr.requestData = request->body().data();
    attr.requestDataSize = request->body().size();
  }
  transfer->fetch = emscripten_fetch(&attr, request->url().c_str());
  if (!transfer->fetch) {
    request->Finish(0, "cannot start the transfer", true);
    return;
  }
  request->transfer_ = transfer.get();
  transfers_.push_back(std::move(transfer));
}

void WebClient::Abort(WebRequest& request) {
  for (auto& t : transfers_)
    if (t->request.get() == &request) {
      Complete(*t, true);
      return;
    }
}

void WebClient::Complete(WebTransfer& transfer, bool aborted) {
  auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t.get() == &transfer; });
  if (it == transfers_.end()) return;
  std::unique_ptr<WebTransfer> owned = std::move(*it);
  transfers_.erase(it);
  // Closing a fetch in flight cancels it; its callbacks are not called then.
  if (owned->fetch) emscripten_fetch_close(owned->fetch);
  WebRequest& r = *owned->request;
  if (!aborted) {
    // Filled in before Finish, so that whoever it notifies can read them.
    r.response_ = std::move(owned->body);
    r.responseHeaders_ = std::move(owned->headers);
  }
  // The order of cases matters: an answer over the limit is reported as such before its status is
  // looked at. Finish gets true last when no usable answer came and false for an HTTP one, so a
  // 404 keeps its body and reads "404 Not Found", or "HTTP error 404" without a status text.
  if (!aborted && owned->overLimit) {
    r.response_.clear();
    r.overLimit_ = true;
    const std::string limit = "the limit of " + std::to_string(r.maxResponseBytes()) + " bytes (MaxResponseBytes)";
    r.Finish(owned->status,
             owned->announced >= 0 ? "the answer announces " + std::to_string(owned->announced) + " bytes, more than " + limit
                                   : "the answer is longer than " + limit,
             true);
  } else if (aborted)
    r.Finish(0, "aborted", true);
  else if (owned->failed)
    r.Finish(0, owned->statusText.empty() ? "no answer from " + r.url() : owned->statusText, true);
  else if (owned->status >= 400)
    r.Finish(owned->status,
             owned->statusText.empty() ? "HTTP error " + std::to_string(owned->status)
                                       : std::to_string(owned->status) + " " + owned->statusText,
             false);
  else
    r.Finish(owned->status, "", false);
}

void WebClient::FrameBegin() {
  // A completion may start new requests: take the finished ones first.
  std::vector<WebTransfer*> done;
  for (auto& t : transfers_)
    if (t->finished) done.push_back(t.get());
  // Complete erases from transfers_, which would upset the loop above if it were called there.
  for (WebTransfer* t : done) Complete(*t, false);
}

void WebClient::Shutdown() {
  auto transfers = std::move(transfers_);
  transfers_.clear();
  for (auto& t : transfers) {
    if (t->fetch) emscripten_fetch_close(t->fetch);
    // Cleared first, so that Finish wakes no waiter and calls no completion while the engine goes
    // down.
    t->request->waiters_.clear();
    t->request->completion_ = nullptr;
    t->request->Finish(0, "aborted", true);
  }
}

// Fetches advance through the browser's event loop, which a blocking wait would hold up, so the
// request fails at once. One already sent is left as it is.
void WebRequest::SendBlocking() {
  if (sent_) return;
  sent_ = true;
  Finish(0, "blocking web requests are not in the web build", true);
}

}  // namespace platform
