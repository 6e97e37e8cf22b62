#pragma once
// Web requests: non-blocking HTTP through the frame loop.
//
//   auto request = WebRequest::Get(url);
//   co_await request->Send();          // inside a routine
//   if (request->result() == WebResult::Success) Use(request->text());
//
// Send() hands the request to the web client of the current engine; the
// transfer runs during the frames' FrameBegin step (see engine.h) and the
// awaiting routine resumes in the routine step of the frame in which the
// transfer finished. Connections to the same host are kept and reused. A
// request that has had no complete answer after its timeout (default
// DefaultTimeout(), 30 s) fails as a ConnectionError. So does an answer
// whose body is longer than the request's byte limit (default
// DefaultMaxResponseBytes(), 4 MiB): the transfer stops as soon as the
// limit is passed, or at once when the answer announces a longer length.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/routine.h"

namespace platform {

enum class WebResult {
  InProgress,       // not sent, or not finished
  Success,          // an answer with a status below 400
  ConnectionError,  // no answer: bad URL, refused, timed out, ...
  ProtocolError,    // an answer with an HTTP error status (400 and up)
};
std::string_view WebResultName(WebResult result);

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  using Completion = std::function<void(WebRequest&)>;

  static std::shared_ptr<WebRequest> Get(std::string url);
  // A POST with a raw body, sent as given.
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body);
  WebRequest(std::string method, std::string url);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& method() const { return method_; }
  const std::string& url() const { return url_; }
  void SetRequestHeader(std::string name, std::string value);
  const std::map<std::string, std::string>& requestHeaders() const { return headers_; }
  void SetBody(std::string body) { body_ = std::move(body); }
  const std::string& body() const { return body_; }
  // Seconds; 0 or less means DefaultTimeout().
  void SetTimeout(double seconds) { timeout_ = seconds; }
  double timeout() const;
  // Bytes of response body; 0 or less means DefaultMaxResponseBytes().
  void SetMaxResponseBytes(int64_t bytes) { maxResponseBytes_ = bytes; }
  int64_t maxResponseBytes() const;
  // Runs on the main thread when the request finishes, before any awaiting
  // routine resumes.
  void OnComplete(Completion completion) { completion_ = std::move(completion); }

  // Starts the transfer on the current engine's web client and returns a
  // routine that waits for it; awaiting it is optional. Sending twice is a
  // programmer error and does nothing.
  Routine Send();
  // Performs the transfer now, blocking the calling thread (command-line
  // use and the rare synchronous check; never from the frame loop).
  void SendBlocking();
  // Stops a transfer in flight; it finishes as a ConnectionError "aborted".
  void Abort();

  bool isDone() const { return done_; }
  WebResult result() const { return result_; }
  // The HTTP status, 0 when there was no answer.
  long responseCode() const { return status_; }
  // Why the request failed; empty on success.
  const std::string& error() const { return error_; }
  // The response body; empty after an answer over the byte limit.
  const std::string& text() const { return response_; }
  // The answer was longer than the byte limit; error() names the limit.
  bool overLimit() const { return overLimit_; }
  // Response headers, names lower-cased.
  const std::map<std::string, std::string>& responseHeaders() const { return responseHeaders_; }

  static void SetDefaultTimeout(double seconds);
  static double DefaultTimeout();
  static void SetDefaultMaxResponseBytes(int64_t bytes);
  static int64_t DefaultMaxResponseBytes();

 private:
  friend class WebClient;
  friend struct WebTransfer;
  void Finish(long status, std::string error, bool connectionFailed);

  std::string method_, url_, body_;
  std::map<std::string, std::string> headers_;
  double timeout_ = 0;
  int64_t maxResponseBytes_ = 0;
  Completion completion_;

  bool sent_ = false;
  bool done_ = false;
  bool overLimit_ = false;
  WebResult result_ = WebResult::InProgress;
  long status_ = 0;
  std::string error_, response_;
  std::map<std::string, std::string> responseHeaders_;
  std::vector<WakeKey> waiters_;
  void* transfer_ = nullptr;  // the client's handle while in flight
};

}  // namespace platform
