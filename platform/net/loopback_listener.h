#pragma once
// An HTTP listener on the loopback host, for a browser login's return. It
// binds 127.0.0.1 only, whatever host the URL names. Each GET under its
// path waits, on the server's thread, until the main thread answers it (or
// kAnswerTimeoutSeconds pass, or the listener stops: then 503), so that the
// browser is told what became of its request. Other paths and methods are
// refused by the server (404) without reaching the main thread.
//
// The server runs on its own threads; TakeRequests, Answer and failure are
// safe to call from the main thread, which polls them each frame.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ListenerUrl {
  std::string host;  // as written; the listener binds 127.0.0.1 regardless
  int port = 0;
  std::string path;  // starts and ends with "/"
};
// Reads "http://HOST:PORT/PATH/" (HOST a name or IPv4 address, PATH of
// unreserved characters, ending in "/"); none for anything else.
std::optional<ListenerUrl> ParseListenerUrl(std::string_view url);

class LoopbackListener {
 public:
  static constexpr double kAnswerTimeoutSeconds = 60;

  // One GET under the listener's path, waiting for its answer.
  struct Request {
    uint64_t id = 0;
    std::string rest;                          // the path after the listener's path
    std::string host;                          // the Host header
    std::map<std::string, std::string> query;  // decoded query parameters
  };

  LoopbackListener();
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  // Binds 127.0.0.1:url.port and starts serving; false with `error` set
  // (naming the address) when the port cannot be bound (taken, say).
  bool Start(const ListenerUrl& url, std::string* error);
  // The requests that arrived since the last call, oldest first.
  std::vector<Request> TakeRequests();
  // Answers a request with a status and an HTML page; an unknown or
  // already answered id does nothing.
  void Answer(uint64_t id, int status, std::string page);
  // Why the server stopped on its own; none while it serves.
  std::optional<std::string> failure() const;
  // Stops serving (waiting requests get 503) and joins; safe to call twice.
  void Stop();
  int port() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
