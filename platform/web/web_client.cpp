/*
 * Runs web requests side by side on one libcurl multi handle without blocking the frame. Start
 * configures a transfer and adds it to the handle and to transfers_, FrameBegin moves the data on
 * and delivers what has finished, and Abort and Shutdown end requests early. A transfer is taken
 * out of transfers_ before its request is finished, because finishing may run code that starts or
 * aborts other requests.
 */
#include "platform/web/web_client.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/web/web_request.h"
#include "platform/web/web_transfer.h"

namespace platform {
WebClient::WebClient(Engine& engine) : engine_(engine) {
  // The library loads with the first transfer, not here: a client is made
  // for every engine that asks, online or not.
}

WebClient::~WebClient() {
  Shutdown();
  if (multi_) Curl()->multi_cleanup(static_cast<CURLM*>(multi_));
}

void WebClient::Start(const std::shared_ptr<WebRequest>& request) {
  auto transfer = std::make_unique<WebTransfer>(request);
  if (!transfer->Configure()) {
    request->Finish(0, transfer->ConfigureError(), true);
    return;
  }
  // Made only once a transfer has been configured, so multi_ stays null in an engine that sends
  // nothing, and FrameBegin and the destructor then leave libcurl alone.
  if (!multi_) multi_ = transfer->curl->multi_init();
  if (!multi_) {
    request->Finish(0, "cannot create a transfer", true);
    return;
  }
  if (transfer->curl->multi_add_handle(static_cast<CURLM*>(multi_), transfer->easy) != CURLM_OK) {
    request->Finish(0, "cannot start the transfer", true);
    return;
  }
  request->transfer_ = transfer.get();
  transfers_.push_back(std::move(transfer));
}

void WebClient::Abort(WebRequest& request) {
  for (auto& t : transfers_)
    if (t->request.get() == &request) {
      // Complete erases from transfers_, so the loop must be left at once.
      Complete(*t, true);
      return;
    }
}

void WebClient::Complete(WebTransfer& transfer, bool aborted) {
  Curl()->multi_remove_handle(static_cast<CURLM*>(multi_), transfer.easy);
  auto it = std::find_if(transfers_.begin(), transfers_.end(),
                         [&](const auto& t) { return t.get() == &transfer; });
  if (it == transfers_.end()) return;
  std::unique_ptr<WebTransfer> owned = std::move(*it);
  transfers_.erase(it);
  if (aborted)
    owned->request->Finish(0, "aborted", true);
  else
    owned->Deliver(CURLE_OK);
}

void WebClient::FrameBegin() {
  if (!multi_ || transfers_.empty()) return;
  auto* multi = static_cast<CURLM*>(multi_);
  const CurlLibrary& curl = *Curl();
  int running = 0;
  if (curl.multi_perform(multi, &running) != CURLM_OK) {
    Log::Error("web: the transfer engine failed; requests in flight are lost");
    return;
  }
  int left = 0;
  while (CURLMsg* msg = curl.multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    WebTransfer* transfer = nullptr;
    curl.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &transfer);
    // Copied before the handle is removed: libcurl does not keep the message valid after that.
    const CURLcode code = msg->data.result;
    curl.multi_remove_handle(multi, msg->easy_handle);
    auto it = std::find_if(transfers_.begin(), transfers_.end(),
                           [&](const auto& t) { return t.get() == transfer; });
    if (it == transfers_.end()) continue;
    std::unique_ptr<WebTransfer> owned = std::move(*it);
    transfers_.erase(it);
    // A completion may start new requests; they join the next frame's perform.
    owned->Deliver(code);
  }
}

void WebClient::Shutdown() {
  // The list is emptied first, so a second call, such as the destructor's after the host's, finds
  // nothing to end.
  auto transfers = std::move(transfers_);
  transfers_.clear();
  for (auto& t : transfers) {
    if (multi_) Curl()->multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    // Dropped before Finish, so that it has nobody to resume or call during teardown.
    t->request->waiters_.clear();
    t->request->completion_ = nullptr;
    t->request->Finish(0, "aborted", true);
  }
}

}  // namespace platform
