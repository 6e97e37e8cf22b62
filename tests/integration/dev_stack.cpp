/*
 * Runs the development stack as a Node child process and gives tests its ports, players and
 * tokens. The constructor makes a temporary folder, and Start spawns the child with its output
 * going to a log there, then polls until the info file appears. Both JSON files are parsed once at
 * that point, so later lookups read memory and not the disk. The pid and the write end of the
 * child's stdin are the state that Stop works from, with -1 for nothing left to end. IdToken and
 * HttpRequest make blocking HTTP calls with their own timeouts.
 */
#include "tests/integration/dev_stack.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <httplib.h>

extern char** environ;

namespace integration {
namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Polls every 20 ms and reaps the child when it has ended. An error from waitpid, such as no such
// child, also counts as ended, so false means only that the time ran out.
bool WaitExit(pid_t pid, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid || r < 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace

std::filesystem::path SourceDir() { return TF_SOURCE_DIR; }

// Each other byte becomes % and two hex digits: '/' is 0x2F, so c >> 4 gives 2, c & 15 gives 15,
// and the result is %2F. Taking the bytes as unsigned keeps isalnum defined and the index within
// kHex for bytes above 0x7F.
std::string FormEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

DevStack::DevStack(const std::vector<std::string>& parts, double readySeconds) {
  std::random_device rd;
  dir_ = std::filesystem::temp_directory_path() / ("tarnfell-devstack-" + std::to_string(getpid()) + "-" +
                                                   std::to_string(rd()));
  std::filesystem::create_directories(dir_);
  // A constructor that throws runs no destructor: the stack and its folder go here.
  try {
    Start(parts, readySeconds);
  } catch (...) {
    Stop();
    throw;
  }
}

void DevStack::Start(const std::vector<std::string>& parts, double readySeconds) {
  config_ = dir_ / "kelto.json";
  infoFile_ = dir_ / "info.json";
  log_ = dir_ / "stack.log";

  std::string only;
  for (const auto& p : parts) only += (only.empty() ? "" : ",") + p;
  const std::string script = (SourceDir() / "devstack" / "stack.js").string();
  std::vector<std::string> args = {"node",           script,         "run",           "--ephemeral-ports",
                                   "--config-out",   config_.string(), "--info-out",  infoFile_.string(),
                                   "--only",         only};
  // These pointers lead into the strings of args, so args must not change or go away before the
  // spawn.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The stack ends when our end of its stdin closes, even if we die.
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
  // If the child kept this write end, its own copy would hold its stdin open and it would not see
  // the end of input.
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order added, so stderr joins the log only because stdout was opened on
  // it just before.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.emplace_back("DEVSTACK_EXIT_WITH_STDIN=1");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const int rc = posix_spawnp(&pid_, "node", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[0]);
  stdinFd_ = pipeFds[1];
  // Programs that the test starts later must not inherit this end, or they would keep the stack's
  // stdin open after it is closed here.
  fcntl(stdinFd_, F_SETFD, FD_CLOEXEC);
  if (rc != 0) {
    close(stdinFd_);
    throw std::runtime_error("cannot start node for the development stack (scripts/deps installs it)");
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(readySeconds);
  while (!std::filesystem::exists(infoFile_)) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child is already reaped, so its pid is forgotten; otherwise Stop would signal a pid
      // that may belong to another process by then.
      pid_ = -1;
      throw std::runtime_error("the development stack exited: " + ReadFile(log_));
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      WaitExit(pid_, 5);
      pid_ = -1;
      // The log goes into the message now because the constructor's handler deletes the folder
      // next.
      throw std::runtime_error("the development stack was not ready in time: " + ReadFile(log_));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  info_ = nlohmann::json::parse(ReadFile(infoFile_));
  configJson_ = nlohmann::json::parse(ReadFile(config_));
}

DevStack::~DevStack() { Stop(); }

// Closes stdin, then sends SIGTERM and allows 10 seconds before SIGKILL. The fields are reset so
// that a second call signals nothing, and the error_code form of remove_all keeps a failed
// clean-up from throwing out of the destructor.
void DevStack::Stop() {
  if (stdinFd_ >= 0) close(stdinFd_);
  stdinFd_ = -1;
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    if (!WaitExit(pid_, 10)) {
      kill(pid_, SIGKILL);
      WaitExit(pid_, 5);
    }
    pid_ = -1;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

const nlohmann::json& DevStack::Player(const std::string& id) const {
  for (const auto& p : info_["players"])
    if (p["id"] == id) return p;
  throw std::runtime_error("no player " + id + " in the stack");
}

std::string DevStack::IdToken(const std::string& id, const std::string& gameId) const {
  const std::string login = configJson_.value("AuthServiceUrl", "");
  if (login.empty()) throw std::runtime_error("the stack runs no issuer");
  const auto pathStart = login.find('/', login.find("://") + 3);
  httplib::Client client(login.substr(0, pathStart));
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  // Any loopback return address will do: the redirect is read, not followed.
  const std::string form = "player=" + FormEncode(id) + "&success_url=" + FormEncode("http://127.0.0.1:9/auth/") +
                           "&game_id=" + FormEncode(gameId);
  const auto r = client.Post(login.substr(pathStart), form, "application/x-www-form-urlencoded");
  const std::string location = r ? r->get_header_value("Location") : "";
  const auto at = location.find("token=");
  if (!r || r->status != 302 || at == std::string::npos)
    throw std::runtime_error("the issuer gave no token for \"" + id +
                             "\": " + (r ? r->body : httplib::to_string(r.error())));
  // Takes everything after the six characters of "token=", so the token has to be the last query
  // value.
  return location.substr(at + 6);
}

// A transport failure gives status 0 with the error text as the body. Methods other than GET and
// DELETE go out as POST, the one case that sends the body.
HttpAnswer HttpRequest(const std::string& method, const std::string& url, const std::string& body,
                       const std::string& contentType) {
  // url: http://host:port/path?query
  const auto schemeEnd = url.find("://");
  const auto pathStart = url.find('/', schemeEnd + 3);
  const std::string origin = url.substr(0, pathStart);
  const std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
  httplib::Client client(origin);
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  httplib::Result r = method == "GET"      ? client.Get(path)
                      : method == "DELETE" ? client.Delete(path)
                                           : client.Post(path, body, contentType);
  if (!r) return {0, httplib::to_string(r.error())};
  return {r->status, r->body};
}

}  // namespace integration
