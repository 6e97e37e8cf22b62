#pragma once
// Test support: the development stack started as a child process on
// ephemeral ports, and stopped (with bounded waits) when the object goes.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace integration {

class DevStack {
 public:
  // Starts the parts named (node, legacy, analytics, identity) and waits, at
  // most `readySeconds`, until they are ready. Throws std::runtime_error with
  // the stack's output when it does not come up.
  explicit DevStack(const std::vector<std::string>& parts, double readySeconds = 150);
  ~DevStack();
  DevStack(const DevStack&) = delete;
  DevStack& operator=(const DevStack&) = delete;

  // The kelto config file the stack wrote (ServicesEnv keys).
  const std::filesystem::path& configFile() const { return config_; }
  const nlohmann::json& config() const { return configJson_; }
  // Ports, contracts and players with their token ids, DNAs and values.
  const nlohmann::json& info() const { return info_; }
  const nlohmann::json& Player(const std::string& id) const;
  // An id token that the stack's issuer signs for player `id` signing in
  // for `gameId` (the identity part must run). Throws std::runtime_error.
  std::string IdToken(const std::string& id, const std::string& gameId = "KeltoDemo") const;

 private:
  void Start(const std::vector<std::string>& parts, double readySeconds);
  void Stop();

  std::filesystem::path dir_, config_, infoFile_, log_;
  nlohmann::json configJson_, info_;
  pid_t pid_ = -1;
  int stdinFd_ = -1;
};

// The folder of the source tree (devstack/, assets/).
std::filesystem::path SourceDir();

// Percent-encodes everything but letters and digits (form and query values).
std::string FormEncode(std::string_view text);

// A blocking HTTP request for test set-up and checks (not the SDK's path).
struct HttpAnswer {
  long status = 0;
  std::string body;
};
HttpAnswer HttpRequest(const std::string& method, const std::string& url, const std::string& body = "",
                       const std::string& contentType = "application/json");

}  // namespace integration
