#pragma once
// Test support: an HTTP proxy on loopback that forwards every request to a
// target origin, records what passed, and can answer in the target's place
// to inject faults.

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

struct ProxiedCall {
  std::string method;
  std::string path;   // with the query
  std::string body;   // the request body
  std::string contentType;
  // For JSON-RPC eth_call: the 4-byte selector as hex and the call's "from".
  std::string selector;
  std::string from;
  std::string data;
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

 private:
  std::string target_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<ProxiedCall> calls_;
  Fault fault_;
};

}  // namespace integration
