/*
 * Checks a listener URL and passes the work of serving it to a server object from a shared module.
 * ParseListenerUrl yields the port and path that Start needs; the first Start loads the module
 * through ServerModule and creates the server, and the other methods forward to it. Before that
 * there is no server, so they return empty results or do nothing.
 */
#include "platform/net/loopback_listener.h"

#include <dlfcn.h>

#include <cctype>
#include <filesystem>

#include "platform/install/install_layout.h"
#include "platform/net/loopback_server.h"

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
  // Five digits reach at most 99999, so the sum below cannot overflow before the range check.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    out.port = out.port * 10 + (c - '0');
  }
  if (out.port < 1 || out.port > 65535) return std::nullopt;
  // The path holds at least the slash found above, so back() has a character to read; "/" alone
  // passes.
  out.path = std::string(url.substr(slash));
  if (out.path.back() != '/') return std::nullopt;
  for (char c : out.path)
    if (!std::isalnum(static_cast<unsigned char>(c)) && std::string_view("/._~-").find(c) == std::string_view::npos)
      return std::nullopt;
  return out;
}

namespace {

// The server module, loaded on the first Start; nullptr with `error` set
// when it cannot be.
loopback::EntryPoint ServerModule(std::string* error) {
#ifdef __EMSCRIPTEN__
  // A page cannot listen on a port.
  if (error) *error = "the loopback listener is not in the web build (the page logs in by redirect)";
  return nullptr;
#endif
  struct Loaded {
    loopback::EntryPoint entry = nullptr;
    std::string error;
    Loaded() {
      const std::string path = install::ModulePath(loopback::kModuleFile);
      void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle) entry = reinterpret_cast<loopback::EntryPoint>(dlsym(handle, loopback::kEntryPoint));
      if (!entry) {
        const char* why = dlerror();
        error = "cannot load the loopback module " + path + ": " + (why ? why : "unknown error");
      }
    }
  };
  // The load is tried once per process and its outcome kept, so after a failure each later call
  // reports the same error. The handle is never closed, because servers run code inside the
  // module.
  static const Loaded loaded;
  if (!loaded.entry && error) *error = loaded.error;
  return loaded.entry;
}

}  // namespace

struct LoopbackListener::Impl {
  std::unique_ptr<loopback::Server> server;
  int port = 0;
};

LoopbackListener::LoopbackListener() : impl_(std::make_unique<Impl>()) {}
LoopbackListener::~LoopbackListener() { Stop(); }

bool LoopbackListener::Start(const ListenerUrl& url, std::string* error) {
  // The server is kept even when its Start fails, so another attempt uses the same object.
  if (!impl_->server) {
    const loopback::EntryPoint make = ServerModule(error);
    if (!make) return false;
    impl_->server.reset(make());
  }
  if (!impl_->server->Start(url.port, url.path, error)) return false;
  // Set only on success: a failed Start leaves the previous value, which is 0 at first.
  impl_->port = url.port;
  return true;
}

std::vector<LoopbackListener::Request> LoopbackListener::TakeRequests() {
  if (!impl_->server) return {};
  return impl_->server->TakeRequests();
}

void LoopbackListener::Answer(uint64_t id, int status, std::string page) {
  if (impl_->server) impl_->server->Answer(id, status, std::move(page));
}

std::optional<std::string> LoopbackListener::failure() const {
  if (!impl_->server) return std::nullopt;
  return impl_->server->Failure();
}

void LoopbackListener::Stop() {
  if (impl_ && impl_->server) impl_->server->Stop();
}

int LoopbackListener::port() const { return impl_->port; }

}  // namespace platform
