#pragma once
// The engine system that runs web requests: one libcurl multi handle per
// engine, driven in FrameBegin. Requests reach it through WebRequest::Send;
// this header is for the request code and for tests that inspect it.

#include <memory>
#include <vector>

#include "platform/engine/engine.h"

namespace platform {

class WebRequest;
struct WebTransfer;

class WebClient final : public EngineSystem {
 public:
  explicit WebClient(Engine& engine);
  ~WebClient() override;
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // The client of the current engine, made (and attached to the engine) on
  // first use; it lives as long as that engine. Null when there is no engine.
  static WebClient* ForCurrentEngine();

  void Start(const std::shared_ptr<WebRequest>& request);
  void Abort(WebRequest& request);
  size_t inFlight() const { return transfers_.size(); }

  // Drives the transfers; finished ones complete here, on the main thread.
  void FrameBegin() override;
  // Ends every transfer as aborted without waking anyone (engine teardown).
  void Shutdown();

 private:
  void Complete(WebTransfer& transfer, bool aborted);

  Engine& engine_;
  void* multi_ = nullptr;
  std::vector<std::unique_ptr<WebTransfer>> transfers_;
};

}  // namespace platform
