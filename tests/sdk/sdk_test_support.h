#pragma once
// Shared pieces of the SDK tests: the Node fixtures signed by jose and
// derived by ethers, a loopback server for key sets and canned answers, and
// running a program for its output.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "sdk/auth/kelto_auth.h"

namespace sdktest {

// `auth`'s token check of `token`, stepping `engine` until it answers (the
// key set may be fetched first), at most 20 s; `why` says why not.
std::optional<KeltoEntities::KeltoUser> CheckToken(platform::Engine& engine, KeltoServices::KeltoAuth& auth,
                                                   const std::string& token, std::string* why = nullptr);


// The fixtures of tests/sdk/node/fixtures.cjs for `issuer`, made once per
// process. Fails the test (and returns null) when Node or the devstack
// packages are missing.
const nlohmann::json& NodeFixtures(const std::string& issuer);

// A loopback HTTP server on a free port with one handler for every path.
class TestServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    double delaySeconds = 0;
  };
  struct Seen {
    std::string method, path, query, body, contentType, custom;
    int remotePort = 0;
  };
  using Handler = std::function<Reply(const Seen&)>;

  explicit TestServer(Handler handler);
  ~TestServer();
  int port() const;
  std::string Url(const std::string& path) const;
  int requestCount() const;
  std::vector<Seen> seen() const;
  void SetHandler(Handler handler);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs a command line (no user input in it), returning its exit status and
// stdout (stderr in `err` when given).
int Run(const std::string& command, std::string* out, std::string* err = nullptr);

// A file of the source tree, and a program built into <build>/bin.
std::filesystem::path SourcePath(const std::string& relative);
std::filesystem::path BinPath(const std::string& program);

// A free TCP port on 127.0.0.1 at the time of asking.
int FreePort();

}  // namespace sdktest
