#pragma once
// Test support: an HTTP proxy on loopback that forwards every request to a
// target origin, records what passed, and can answer in the target's place
// to inject faults.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

namespace integration {

// One eth_call of a JSON-RPC batch.
struct BatchedCall {
  nlohmann::json id;
  std::string selector;
  std::string from;
  std::string data;
};

struct ProxiedCall {
  std::string method;
  std::string path;   // with the query
  std::string body;   // the request body
  std::string contentType;
  // The Authorization header, forwarded to the target as it came.
  std::string authorization;
  // For JSON-RPC eth_call: the 4-byte selector as hex and the call's "from".
  std::string selector;
  std::string from;
  std::string data;
  // For a JSON-RPC batch (an array body): its eth_calls, in request order.
  bool isBatch = false;
  std::vector<BatchedCall> batch;
  // Order of events at the proxy: when the request arrived and when its
  // answer was handed back (one counter for both, over all calls).
  uint64_t arrived = 0;
  uint64_t answered = 0;
};

struct FaultAnswer {
  int status = 200;
  std::string body;
};

class RecordingProxy {
 public:
  // Decides, for call number `index` (from 0), whether to answer in the
  // target's place; the second argument is the target's real answer body
  // when it has already been asked (after = true), so a fault can rewrite it.
  using Fault = std::function<bool(size_t index, const ProxiedCall& call, const std::string* realBody,
                                   FaultAnswer& answer)>;

  explicit RecordingProxy(std::string targetOrigin);
  ~RecordingProxy();

  // "http://127.0.0.1:<port>".
  std::string origin() const;
  void SetFault(Fault fault);
  std::vector<ProxiedCall> Calls() const;
  void ClearCalls();
  // Holds every request until `count` are in flight at once, or `seconds`
  // have passed; once reached the gate stays open. Shows that a client keeps
  // that many requests going without depending on how fast they are answered.
  void HoldUntilInFlight(size_t count, double seconds);
  // Whether the gate opened because `count` requests were in flight.
  bool gateReached() const;
  // The most requests that were in flight at once.
  size_t maxInFlight() const;

 private:
  std::string target_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<ProxiedCall> calls_;
  Fault fault_;
  std::condition_variable changed_;
  uint64_t events_ = 0;
  size_t inFlight_ = 0;
  size_t maxInFlight_ = 0;
  size_t gateCount_ = 0;
  double gateSeconds_ = 0;
  bool gateOpen_ = true;
  bool gateReached_ = false;
};

}  // namespace integration
