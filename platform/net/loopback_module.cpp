// The loopback module: LoopbackListener's HTTP server on cpp-httplib.

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/net/loopback_server.h"

namespace platform::loopback {
namespace {

using Result = LoopbackListener::Result;

class HttplibServer final : public Server {
 public:
  ~HttplibServer() override { Stop(); }

  bool Start(int port, const std::string& path, std::string page, std::string* error) override {
    // One request per connection, so stopping never waits on a kept-alive browser.
    server.set_keep_alive_max_count(1);
    server.set_read_timeout(10, 0);
    // No SO_REUSEPORT: a port that someone else holds must fail to bind, not be shared.
    server.set_socket_options([](socket_t sock) {
      int yes = 1;
      ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    std::string escaped;
    for (char c : path) {
      if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) escaped += '\\';
      escaped += c;
    }
    server.Get(escaped + ".*", [this, page](const httplib::Request& req, httplib::Response& res) {
      if (answered.load()) {
        res.status = 410;
        return;
      }
      Result r;
      r.ok = true;
      for (const auto& [name, value] : req.params) r.query.emplace(name, value);
      res.set_content(page, "text/html; charset=utf-8");
      Set(std::move(r));
    });
    if (!server.bind_to_port("127.0.0.1", port)) {
      if (error) *error = "cannot listen on 127.0.0.1:" + std::to_string(port) + " (is the port taken?)";
      return false;
    }
    thread = std::thread([this] {
      if (!server.listen_after_bind()) Set(Result{false, "the loopback listener stopped with an error", {}});
      finished = true;
    });
    // A stop that came before the server loop began would be lost, and the join would hang.
    while (!server.is_running() && !finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  }

  bool HasResult() const override {
    std::lock_guard lock(mutex);
    return result.has_value();
  }

  std::optional<Result> TakeResult() override {
    std::lock_guard lock(mutex);
    return std::exchange(result, std::nullopt);
  }

  void Stop() override {
    answered = true;
    server.stop();
    if (thread.joinable()) thread.join();
  }

 private:
  void Set(Result r) {
    std::lock_guard lock(mutex);
    if (!result && !answered.exchange(true)) result = std::move(r);
  }

  httplib::Server server;
  std::thread thread;
  mutable std::mutex mutex;
  std::optional<Result> result;
  std::atomic<bool> answered{false};
  std::atomic<bool> finished{false};
};

}  // namespace
}  // namespace platform::loopback

extern "C" __attribute__((visibility("default"))) platform::loopback::Server* tarnfell_loopback_server() {
  return new platform::loopback::HttplibServer;
}
