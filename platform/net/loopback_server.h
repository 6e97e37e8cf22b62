#pragma once
// The HTTP server behind LoopbackListener, in a module of its own
// (libtarnfell-loopback.so beside the program) that the first Start loads:
// linked, cpp-httplib brings TLS and compression libraries and starts
// OpenSSL at every launch. Shared by the module and the listener, which are
// built together.

#include <optional>
#include <string>

#include "platform/net/loopback_listener.h"

namespace platform::loopback {

class Server {
 public:
  virtual ~Server() = default;
  // LoopbackListener's Start, HasResult, TakeResult and Stop.
  virtual bool Start(int port, const std::string& path, std::string page, std::string* error) = 0;
  virtual bool HasResult() const = 0;
  virtual std::optional<LoopbackListener::Result> TakeResult() = 0;
  virtual void Stop() = 0;
};

inline constexpr const char* kModuleFile = "libtarnfell-loopback.so";
// The module's exported function: a new server, owned by the caller.
inline constexpr const char* kEntryPoint = "tarnfell_loopback_server";
using EntryPoint = Server* (*)();

}  // namespace platform::loopback
