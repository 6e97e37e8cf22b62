#pragma once
// A one-shot HTTP listener on the loopback host, for a browser login's
// return. It binds 127.0.0.1 only, whatever host the URL names, answers the
// first request under its path with a fixed page, and keeps that request's
// query for the main thread. Other paths get 404 and do not count.
//
// The server runs on its own thread; HasResult and TakeResult are safe to
// poll from the main thread (a routine waits with WaitUntil on HasResult).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
  struct Result {
    bool ok = false;
    std::string error;                         // when !ok
    std::map<std::string, std::string> query;  // decoded query parameters
  };

  LoopbackListener();
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  // Binds 127.0.0.1:url.port and starts serving; false with `error` set
  // when the port cannot be bound (taken, say).
  bool Start(const ListenerUrl& url, std::string page, std::string* error);
  // True once the one request was answered, or the server failed.
  bool HasResult() const;
  std::optional<Result> TakeResult();
  // Stops serving and joins the thread; safe to call twice.
  void Stop();
  int port() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
