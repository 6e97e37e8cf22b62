#include "platform/net/loopback_listener.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <cctype>
#include <thread>
#include <utility>

namespace platform {

std::optional<ListenerUrl> ParseListenerUrl(std::string_view url) {
  constexpr std::string_view scheme = "http://";
  if (url.substr(0, scheme.size()) != scheme) return std::nullopt;
  url.remove_prefix(scheme.size());
  const size_t colon = url.find(':');
  const size_t slash = url.find('/');
  if (colon == std::string_view::npos || slash == std::string_view::npos || colon > slash || colon == 0)
    return std::nullopt;
  ListenerUrl out;
  out.host = std::string(url.substr(0, colon));
  for (char c : out.host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return std::nullopt;
  const std::string_view digits = url.substr(colon + 1, slash - colon - 1);
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    out.port = out.port * 10 + (c - '0');
  }
  if (out.port < 1 || out.port > 65535) return std::nullopt;
  out.path = std::string(url.substr(slash));
  if (out.path.back() != '/') return std::nullopt;
  for (char c : out.path)
    if (!std::isalnum(static_cast<unsigned char>(c)) && std::string_view("/._~-").find(c) == std::string_view::npos)
      return std::nullopt;
  return out;
}

struct LoopbackListener::Impl {
  httplib::Server server;
  std::thread thread;
  mutable std::mutex mutex;
  std::optional<Result> result;
  std::atomic<bool> answered{false};
  std::atomic<bool> finished{false};
  int port = 0;

  void Set(Result r) {
    std::lock_guard lock(mutex);
    if (!result && !answered.exchange(true)) result = std::move(r);
  }
};

LoopbackListener::LoopbackListener() : impl_(std::make_unique<Impl>()) {}
LoopbackListener::~LoopbackListener() { Stop(); }

bool LoopbackListener::Start(const ListenerUrl& url, std::string page, std::string* error) {
  Impl& s = *impl_;
  // One request per connection, so stopping never waits on a kept-alive browser.
  s.server.set_keep_alive_max_count(1);
  s.server.set_read_timeout(10, 0);
  // No SO_REUSEPORT: a port that someone else holds must fail to bind, not be shared.
  s.server.set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  std::string escaped;
  for (char c : url.path) {
    if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  s.server.Get(escaped + ".*", [&s, page](const httplib::Request& req, httplib::Response& res) {
    if (s.answered.load()) {
      res.status = 410;
      return;
    }
    Result r;
    r.ok = true;
    for (const auto& [name, value] : req.params) r.query.emplace(name, value);
    res.set_content(page, "text/html; charset=utf-8");
    s.Set(std::move(r));
  });
  if (!s.server.bind_to_port("127.0.0.1", url.port)) {
    if (error) *error = "cannot listen on 127.0.0.1:" + std::to_string(url.port) + " (is the port taken?)";
    return false;
  }
  s.port = url.port;
  s.thread = std::thread([&s] {
    if (!s.server.listen_after_bind()) s.Set(Result{false, "the loopback listener stopped with an error", {}});
    s.finished = true;
  });
  // A stop that came before the server loop began would be lost, and the join would hang.
  while (!s.server.is_running() && !s.finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

bool LoopbackListener::HasResult() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->result.has_value();
}

std::optional<LoopbackListener::Result> LoopbackListener::TakeResult() {
  std::lock_guard lock(impl_->mutex);
  return std::exchange(impl_->result, std::nullopt);
}

void LoopbackListener::Stop() {
  if (!impl_) return;
  impl_->answered = true;
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

int LoopbackListener::port() const { return impl_->port; }

}  // namespace platform
