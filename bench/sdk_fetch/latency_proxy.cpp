/*
 * Forwards each POST to the target origin after a fixed sleep, then returns the node's status and
 * body, labelled as JSON. The constructor waits until its server thread reports running, so
 * origin() can be used as soon as it returns.
 */
#include "bench/sdk_fetch/latency_proxy.h"

#include <chrono>
#include <stdexcept>

#include <httplib.h>

namespace bench {

LatencyProxy::LatencyProxy(std::string targetOrigin, int delayMs)
    : target_(std::move(targetOrigin)), delayMs_(delayMs), server_(std::make_unique<httplib::Server>()) {
  // Enough workers that concurrent requests are held side by side.
  server_->new_task_queue = [] { return new httplib::ThreadPool(16); };
  server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
    // The sleep holds one of the 16 workers, so a 17th simultaneous request waits for a free
    // worker and pays more than one delay.
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
    ++requests_;
    httplib::Client client(target_);
    client.set_read_timeout(30);
    const auto type = req.get_header_value("Content-Type");
    const httplib::Result r = client.Post(req.target, req.body, type.empty() ? "application/json" : type);
    if (!r) {
      res.status = 502;
      res.set_content("latency proxy: " + httplib::to_string(r.error()), "text/plain");
      return;
    }
    res.status = r->status;
    res.set_content(r->body, "application/json");
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the latency proxy cannot bind a loopback port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LatencyProxy::~LatencyProxy() {
  // Stopping first makes listen_after_bind return; without it the join would wait forever.
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string LatencyProxy::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace bench
