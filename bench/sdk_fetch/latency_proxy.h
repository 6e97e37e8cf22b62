#pragma once
// Benchmark support: an HTTP proxy on loopback that holds every request for
// a fixed delay before passing it to the node, so that a fetch through it
// pays a distant node's round trip on each request. Requests are held side
// by side: two requests in flight at once cost one delay, as they would on
// a real network.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace bench {

class LatencyProxy {
 public:
  LatencyProxy(std::string targetOrigin, int delayMs);
  ~LatencyProxy();
  LatencyProxy(const LatencyProxy&) = delete;
  LatencyProxy& operator=(const LatencyProxy&) = delete;

  // "http://127.0.0.1:<port>".
  std::string origin() const;
  // Requests passed on so far.
  size_t requests() const { return requests_; }

 private:
  std::string target_;
  int delayMs_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<size_t> requests_{0};
};

}  // namespace bench
