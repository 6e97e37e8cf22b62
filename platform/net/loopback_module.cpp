// The loopback module: LoopbackListener's HTTP server on cpp-httplib.

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/net/loopback_server.h"

namespace platform::loopback {
namespace {

using Request = LoopbackListener::Request;

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kNoAnswer = "<!doctype html><title>Login</title><p>The game did not answer this request.</p>";

// Connects the HTTP library's threads with the thread that polls. Serve queues a request and
// sleeps on the condition variable; TakeRequests hands the queue out, and Answer fills the
// matching entry in waiting and wakes the sleeper. One mutex guards all of this state.
class HttplibServer final : public Server {
 public:
  ~HttplibServer() override { Stop(); }

  bool Start(int port, const std::string& path, std::string* error) override {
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
      // The library reads the pattern as a regular expression, so "/v1.0/" is registered as
      // "/v1\.0/.*" and its dot matches only a dot.
      if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) escaped += '\\';
      escaped += c;
    }
    server.Get(escaped + ".*", [this, path](const httplib::Request& req, httplib::Response& res) {
      Serve(req.path.substr(std::min(path.size(), req.path.size())), req, res);
    });
    // Binding on the caller's thread lets Start report a taken port directly, before a thread
    // exists.
    if (!server.bind_to_port("127.0.0.1", port)) {
      if (error) *error = "cannot listen on 127.0.0.1:" + std::to_string(port) + " (is the port taken?)";
      return false;
    }
    thread = std::thread([this] {
      const bool clean = server.listen_after_bind();
      std::lock_guard lock(mutex);
      if (!clean && !stopping) failure = "the loopback listener stopped with an error";
      finished = true;
    });
    // A stop that came before the server loop began would be lost, and the join would hang.
    for (;;) {
      {
        std::lock_guard lock(mutex);
        // Without this check, a loop that ended before it was seen running would keep Start
        // waiting forever.
        if (finished) break;
      }
      if (server.is_running()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::vector<Request> TakeRequests() override {
    std::lock_guard lock(mutex);
    return std::exchange(queue, {});
  }

  void Answer(uint64_t id, int status, std::string page) override {
    std::lock_guard lock(mutex);
    const auto it = waiting.find(id);
    if (it == waiting.end() || it->second.answered) return;
    it->second = {true, status, std::move(page)};
    // All waiting requests share this condition variable, so each must wake and check its own
    // entry; waking just one could pick the wrong request.
    answered.notify_all();
  }

  std::optional<std::string> Failure() const override {
    std::lock_guard lock(mutex);
    return failure;
  }

  void Stop() override {
    {
      std::lock_guard lock(mutex);
      // This must come before server.stop(): handlers still waiting would otherwise delay the join
      // until their timeout. The lock is dropped before the join because the handlers and the
      // server thread need it to finish.
      stopping = true;
      answered.notify_all();
    }
    server.stop();
    if (thread.joinable()) thread.join();
  }

 private:
  struct Reply {
    bool answered = false;
    int status = 0;
    std::string page;
  };

  // On a server thread: hand the request to the main thread and wait for its answer.
  void Serve(std::string rest, const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex);
    if (stopping) {
      res.status = 503;
      res.set_content(kNoAnswer, kHtml);
      return;
    }
    // Ids start at 1, so a default Request's id of 0 never matches a waiting one.
    const uint64_t id = ++nextId;
    Request r;
    r.id = id;
    r.rest = std::move(rest);
    r.host = req.get_header_value("Host");
    // emplace keeps the first value of a repeated parameter: "a=1&a=2" gives "1".
    for (const auto& [name, value] : req.params) r.query.emplace(name, value);
    queue.push_back(std::move(r));
    // Creates the entry under the same lock as the queue push, so Answer finds it as soon as the
    // request can be taken.
    waiting[id];
    answered.wait_for(lock, std::chrono::duration<double>(LoopbackListener::kAnswerTimeoutSeconds),
                      [&] { return waiting[id].answered || stopping; });
    Reply reply = std::move(waiting[id]);
    // A timed-out request may still sit in the queue, but with its entry gone a late Answer does
    // nothing.
    waiting.erase(id);
    if (!reply.answered) {
      res.status = 503;
      res.set_content(kNoAnswer, kHtml);
      return;
    }
    res.status = reply.status;
    res.set_content(reply.page, kHtml);
  }

  httplib::Server server;
  std::thread thread;
  mutable std::mutex mutex;
  std::condition_variable answered;
  std::vector<Request> queue;
  std::map<uint64_t, Reply> waiting;
  uint64_t nextId = 0;
  std::optional<std::string> failure;
  bool stopping = false;
  bool finished = false;
};

}  // namespace
}  // namespace platform::loopback

// C linkage keeps the name unmangled, so that dlsym can find it under kEntryPoint.
extern "C" __attribute__((visibility("default"))) platform::loopback::Server* tarnfell_loopback_server() {
  return new platform::loopback::HttplibServer;
}
