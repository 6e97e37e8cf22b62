#include "platform/net/loopback_listener.h"

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <regex>
#include <thread>
#include <utility>

namespace platform {

std::optional<ListenerUrl> ParseListenerUrl(std::string_view url) {
  static const std::regex pattern(R"(^http://([A-Za-z0-9.\-]+|\[[0-9a-fA-F:]+\]):([0-9]{1,5})(/([A-Za-z0-9._~\-]+/)*)$)");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(url.begin(), url.end(), m, pattern)) return std::nullopt;
  ListenerUrl out;
  out.host = m[1].str();
  out.port = std::stoi(m[2].str());
  out.path = m[3].str();
  if (out.port < 1 || out.port > 65535) return std::nullopt;
  return out;
}

struct LoopbackListener::Impl {
  httplib::Server server;
  std::thread thread;
  mutable std::mutex mutex;
  std::optional<Result> result;
  std::atomic<bool> answered{false};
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
  });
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
