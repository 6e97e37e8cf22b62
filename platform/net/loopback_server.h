#pragma once
// The HTTP server behind LoopbackListener, in a module of its own
// (libtarnfell-loopback.so beside the program) that the first Start loads:
// linked, cpp-httplib brings TLS and compression libraries and starts
// OpenSSL at every launch. Shared by the module and the listener, which are
// built together.

#include <optional>
#include <string>
#include <vector>

#include "platform/net/loopback_listener.h"

namespace platform::loopback {

class Server {
 public:
  virtual ~Server() = default;
  // LoopbackListener's Start, TakeRequests, Answer, failure and Stop.
  virtual bool Start(int port, const std::string& path, std::string* error) = 0;
  virtual std::vector<LoopbackListener::Request> TakeRequests() = 0;
  virtual void Answer(uint64_t id, int status, std::string page) = 0;
  virtual std::optional<std::string> Failure() const = 0;
  virtual void Stop() = 0;
};

inline constexpr const char* kModuleFile = "libtarnfell-loopback.so";
// The module's exported function: a new server, owned by the caller.
inline constexpr const char* kEntryPoint = "tarnfell_loopback_server";
using EntryPoint = Server* (*)();

}  // namespace platform::loopback
