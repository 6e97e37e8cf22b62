/*
 * Gives the SDK tests their outside world: programs run through the shell, a real HTTP server on
 * the loopback, and a token check driven to its end. Fixtures are the parsed output of a Node
 * script, kept per issuer for the life of the process. The server answers on threads of its own
 * while the test reads and changes its state, so the handler and the list of requests are reached
 * under one mutex. The token check answers through a callback, and the waiting loop has to step
 * the engine itself for that to happen.
 */
#include "tests/sdk/sdk_test_support.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "tests/common/scratch.h"

namespace sdktest {

// Each stream goes to a file of its own, so a program that writes much to one cannot stall while
// the other is being read.
int Run(const std::string& command, std::string* out, std::string* err) {
  tests::ScratchDir dir;
  const auto outFile = dir.path() / "out", errFile = dir.path() / "err";
  const std::string line = command + " >'" + outFile.string() + "' 2>'" + errFile.string() + "'";
  const int status = std::system(line.c_str());
  auto slurp = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  if (out) *out = slurp(outFile);
  if (err) *err = slurp(errFile);
  // A program that exits with 3 gives 3, and one the shell cannot find gives 127. A shell that did
  // not exit normally gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path SourcePath(const std::string& relative) {
  return std::filesystem::path(SDK_TEST_SOURCE_DIR) / relative;
}
std::filesystem::path BinPath(const std::string& program) { return std::filesystem::path(SDK_TEST_BIN_DIR) / program; }

const nlohmann::json& NodeFixtures(const std::string& issuer) {
  static std::map<std::string, nlohmann::json> cache;
  auto it = cache.find(issuer);
  // The reference stays valid when other issuers are added later, since a std::map does not move
  // its elements.
  if (it != cache.end()) return it->second;
  const auto script = SourcePath("tests/sdk/node/fixtures.cjs");
  const auto devstack = SourcePath("devstack");
  std::string out, err;
  const int status = Run("node '" + script.string() + "' '" + devstack.string() + "' '" + issuer + "'", &out, &err);
  // Static because a reference to it is returned. A failure is not put in the cache, so the next
  // call runs Node again.
  static const nlohmann::json empty;
  if (status != 0) {
    ADD_FAILURE() << "the Node fixtures failed (run scripts/deps to install devstack/node_modules): " << err;
    return empty;
  }
  return cache[issuer] = nlohmann::json::parse(out);
}

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 has the system choose a free port, which getsockname then reads back.
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

struct TestServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  Handler handler;
  std::vector<Seen> seen;
};

TestServer::TestServer(Handler handler) : impl_(std::make_unique<Impl>()) {
  impl_->handler = std::move(handler);
  auto serve = [this](const httplib::Request& req, httplib::Response& res) {
    Seen s{req.method, req.path, "", req.body, req.get_header_value("Content-Type"),
           req.get_header_value("X-Custom"), req.remote_port};
    // `path` comes without the query, so it is cut from the full target: "/jwks?a=1" gives "a=1".
    if (const auto q = req.target.find('?'); q != std::string::npos) s.query = req.target.substr(q + 1);
    Handler h;
    {
      std::lock_guard lock(impl_->mutex);
      impl_->seen.push_back(s);
      // Copied under the lock and called without it, so a handler may itself use requestCount or
      // SetHandler, and a slow one does not hold up other requests.
      h = impl_->handler;
    }
    const Reply r = h(s);
    if (r.delaySeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(r.delaySeconds));
    res.status = r.status;
    res.set_content(r.body, r.contentType.c_str());
  };
  impl_->server.Get(".*", serve);
  impl_->server.Post(".*", serve);
  // Bound before the thread starts, so the port is known by the time the constructor returns.
  impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
  // Ends the listening call the thread is in; joining first would wait forever.
  impl_->server.stop();
  impl_->thread.join();
}

int TestServer::port() const { return impl_->port; }
std::string TestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}
// A request counts from its arrival, even while its answer is still being delayed.
int TestServer::requestCount() const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(impl_->seen.size());
}
std::vector<TestServer::Seen> TestServer::seen() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->seen;
}
// Holds from the next request on; one that has already copied the old handler finishes with it.
void TestServer::SetHandler(Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->handler = std::move(handler);
}

std::optional<KeltoEntities::KeltoUser> CheckToken(platform::Engine& engine, KeltoServices::KeltoAuth& auth,
                                                   const std::string& token, std::string* why) {
  struct Answer {
    bool given = false;
    std::optional<KeltoEntities::KeltoUser> user;
    std::string why;
  };
  // Shared with the callback, so an answer that comes after the wait was given up still has
  // somewhere to go.
  auto answer = std::make_shared<Answer>();
  auth.CheckToken(token, [answer](std::optional<KeltoEntities::KeltoUser> user, const std::string& reason) {
    *answer = {true, std::move(user), reason};
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!answer->given && std::chrono::steady_clock::now() < until) {
    engine.Step(0.016f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (why) *why = answer->given ? answer->why : "no answer within 20 s";
  return answer->user;
}

}  // namespace sdktest
