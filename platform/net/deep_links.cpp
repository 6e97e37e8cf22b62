/*
 * Carries a URL from a second start of the program to the running one over a Unix stream socket.
 * Forward connects and writes the bytes; on the other side Listen binds the path and starts a
 * thread in Run, which gathers one URL per connection into pending_ under mutex_. FrameBegin
 * empties that list and passes each URL to DeepLinks::Deliver, which raises Activated and keeps a
 * copy while no reader has joined. The held list and the reader count have no lock, so Deliver,
 * ReaderJoined and ReaderLeft belong on one thread. InstallUrlHandler stands apart and writes the
 * desktop entry.
 */
#include "platform/net/deep_links.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/log/log.h"
#include "platform/settings/data_folder.h"

namespace platform {
namespace {

constexpr size_t kMaxUrl = 16 * 1024;

bool Address(const std::filesystem::path& socket, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  const std::string s = socket.string();
  // The path must leave room for a closing null, which the memset above supplies: with a 108-byte
  // sun_path, 107 characters fit and 108 do not.
  if (s.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, s.c_str(), s.size());
  return true;
}

}  // namespace

namespace DeepLinks {
Event<const std::string&>& Activated() {
  static Event<const std::string&> event;
  return event;
}
namespace {
constexpr size_t kMaxHeld = 8;
int g_readers = 0;
std::vector<std::string>& Held() {
  static std::vector<std::string> held;
  return held;
}
}  // namespace

void Deliver(const std::string& url) {
  // With eight links already held, a further one is raised but not kept, so the oldest survive.
  if (g_readers == 0 && Held().size() < kMaxHeld) Held().push_back(url);
  Activated().Raise(url);
}

// Emptying the list here gives the held links to one reader only; Deliver holds new ones again
// once the count is back to zero.
std::vector<std::string> ReaderJoined() {
  ++g_readers;
  return std::exchange(Held(), {});
}

void ReaderLeft() {
  if (g_readers > 0) --g_readers;
}
}  // namespace DeepLinks

std::filesystem::path DefaultDeepLinkSocket() {
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
    return std::filesystem::path(run) / "tarnfell" / "deep-link.sock";
  return DataFolder() / "deep-link.sock";
}

bool DeepLinkChannel::Forward(const std::filesystem::path& socket, std::string_view url) {
#ifdef __EMSCRIPTEN__
  // A page has no local sockets: no other instance to hand a link to.
  return false;
#endif
  sockaddr_un addr;
  if (!Address(socket, addr) || url.size() > kMaxUrl) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  size_t sent = 0;
  while (ok && sent < url.size()) {
    // A stream socket may take only part of the data, hence the loop. MSG_NOSIGNAL turns a peer
    // that has closed into an error return; without it SIGPIPE would end the process.
    const ssize_t n = ::send(fd, url.data() + sent, url.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) ok = false;
    else sent += static_cast<size_t>(n);
  }
  ::close(fd);
  // True means that the kernel took every byte, not that the listener kept the URL. An empty URL
  // sends nothing and still succeeds if the connection does.
  return ok;
}

std::unique_ptr<DeepLinkChannel> DeepLinkChannel::Listen(const std::filesystem::path& socket,
                                                         std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<DeepLinkChannel> {
#ifdef __EMSCRIPTEN__
    why = "the deep-link socket is not in the web build (the page logs in by redirect)";
#endif
    if (error) *error = std::move(why);
    return nullptr;
  };
  sockaddr_un addr;
  if (!Address(socket, addr)) return fail("socket path too long: " + socket.string());
  std::error_code ec;
  std::filesystem::create_directories(socket.parent_path(), ec);
  ::chmod(socket.parent_path().c_str(), 0700);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return fail(std::string("cannot make a socket: ") + std::strerror(errno));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno != EADDRINUSE) {
      ::close(fd);
      return fail("cannot bind " + socket.string() + ": " + std::strerror(errno));
    }
    // Someone's socket file: alive means another instance runs; dead means a crash left it.
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Connecting succeeds only if some process is listening, which a leftover file cannot do. The
    // other instance sees a connection with no bytes, and its Run drops it as an empty URL.
    const bool alive = probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (probe >= 0) ::close(probe);
    if (alive) {
      ::close(fd);
      return fail("another instance is listening on " + socket.string());
    }
    ::unlink(socket.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd);
      return fail("cannot bind " + socket.string() + ": " + std::strerror(errno));
    }
  }
  ::chmod(socket.c_str(), 0600);
  if (::listen(fd, 8) != 0) {
    ::close(fd);
    return fail(std::string("cannot listen: ") + std::strerror(errno));
  }
  // From here the channel owns fd, so a failed pipe2 needs no close of its own: the destructor
  // closes the socket and removes its file.
  std::unique_ptr<DeepLinkChannel> channel(new DeepLinkChannel(fd, socket));
  if (::pipe2(channel->wakeFds_, O_CLOEXEC) != 0) return fail("cannot make a pipe");
  // The thread keeps a plain pointer, which stays good when the unique_ptr is moved, and the
  // destructor joins before the members go away.
  channel->thread_ = std::thread([c = channel.get()] { c->Run(); });
  return channel;
}

DeepLinkChannel::DeepLinkChannel(int fd, std::filesystem::path socket) : fd_(fd), socket_(std::move(socket)) {}

DeepLinkChannel::~DeepLinkChannel() {
  // Run waits in poll without a timeout, so a byte in the pipe is what ends it. The join must come
  // before the descriptors are closed, since Run still uses them.
  if (wakeFds_[1] >= 0) {
    const char x = 0;
    [[maybe_unused]] auto n = ::write(wakeFds_[1], &x, 1);
  }
  if (thread_.joinable()) thread_.join();
  ::close(fd_);
  for (int w : wakeFds_)
    if (w >= 0) ::close(w);
  ::unlink(socket_.c_str());
}

void DeepLinkChannel::Run() {
  for (;;) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The wake pipe is checked first, so shutdown wins over a connection that is ready at the same
    // moment.
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid()) {
      ::close(client);
      continue;
    }
    // Connections are read one after another on this thread, so the two-second limit on each recv
    // keeps a silent client from blocking the others for good.
    timeval tv{2, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string url;
    char buffer[2048];
    for (;;) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      url.append(buffer, static_cast<size_t>(n));
      // Stopping here bounds the memory: url can pass the limit by at most one 2048-byte buffer.
      // Exactly 16384 bytes are still accepted; 16385 are dropped below.
      if (url.size() > kMaxUrl) break;
    }
    ::close(client);
    if (url.empty() || url.size() > kMaxUrl) continue;
    // The lock is taken only after the reading is done, so a slow client never holds up
    // TakePending on the main thread.
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(url));
  }
}

std::vector<std::string> DeepLinkChannel::TakePending() {
  std::lock_guard lock(mutex_);
  return std::exchange(pending_, {});
}

void DeepLinkChannel::FrameBegin() {
  // TakePending has released the mutex before the first delivery, so subscribers run without it
  // and Run can go on queueing.
  for (const std::string& url : TakePending()) DeepLinks::Deliver(url);
}

std::filesystem::path InstallUrlHandler(const std::filesystem::path& desktopTemplate,
                                        const std::filesystem::path& executable,
                                        std::filesystem::path applicationsFolder) {
  std::ifstream in(desktopTemplate);
  if (!in) throw std::runtime_error("cannot read the desktop entry template \"" + desktopTemplate.string() + "\"");
  std::stringstream text;
  text << in.rdbuf();
  std::string entry = text.str();
  // Desktop entry Exec quoting: the path in double quotes, with \ " ` $ escaped.
  std::string quoted = "\"";
  for (char c : executable.string()) {
    // For example, /opt/a$b becomes "/opt/a\$b", quotes included.
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  const std::string marker = "@EXECUTABLE@";
  const auto at = entry.find(marker);
  if (at == std::string::npos) throw std::runtime_error("the desktop entry template has no " + marker);
  entry.replace(at, marker.size(), quoted);
  // An empty variable counts as unset. With neither XDG_DATA_HOME nor HOME, the folder is taken
  // relative to the working directory.
  if (applicationsFolder.empty()) {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    applicationsFolder = data && *data ? std::filesystem::path(data) / "applications"
                                       : std::filesystem::path(home && *home ? home : ".") / ".local/share/applications";
  }
  std::filesystem::create_directories(applicationsFolder);
  const auto file = applicationsFolder / "tarnfell.desktop";
  std::ofstream out(file, std::ios::trunc);
  out << entry;
  if (!out) throw std::runtime_error("cannot write \"" + file.string() + "\"");
  return file;
}

}  // namespace platform
