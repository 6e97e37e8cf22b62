#pragma once
// Deep-link activation. The program registers the tarnfell:// URL handler
// (a desktop entry, InstallUrlHandler); the desktop then starts the program
// with the URL. The first instance listens on a local socket; a second start
// with a URL hands the URL to it over that socket and exits. URLs reach
// subscribers of Activated() on the main thread, in the FrameBegin step of
// the frame after they arrive.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"

namespace platform {

namespace DeepLinks {
// Raised with the full URL text of each deep link.
Event<const std::string&>& Activated();
// Raises Activated now, on the calling (main) thread. While no reader has
// joined, the link is also held for the first reader (a few at most).
void Deliver(const std::string& url);
// A reader of links subscribes to Activated and joins: it gets the links
// held until then. It leaves when it unsubscribes.
std::vector<std::string> ReaderJoined();
void ReaderLeft();
}  // namespace DeepLinks

// $XDG_RUNTIME_DIR/tarnfell/deep-link.sock, else DataFolder()/deep-link.sock.
std::filesystem::path DefaultDeepLinkSocket();

// The running instance's end of the socket. Only connections from the same
// user (checked with SO_PEERCRED) are read; each carries one URL.
class DeepLinkChannel final : public EngineSystem {
 public:
  // Listens on `socket` (its folder is made private to the user). Null with
  // `error` set when another instance already listens there, or on failure.
  static std::unique_ptr<DeepLinkChannel> Listen(const std::filesystem::path& socket, std::string* error);
  // Sends `url` to the instance listening on `socket`; false when none does.
  static bool Forward(const std::filesystem::path& socket, std::string_view url);

  ~DeepLinkChannel() override;
  // Delivers the URLs that arrived since the last frame.
  void FrameBegin() override;
  // The URLs waiting for delivery (FrameBegin empties it).
  std::vector<std::string> TakePending();

 private:
  DeepLinkChannel(int fd, std::filesystem::path socket);
  void Run();

  int fd_;
  int wakeFds_[2] = {-1, -1};
  std::filesystem::path socket_;
  std::mutex mutex_;
  std::vector<std::string> pending_;
  std::thread thread_;
};

// Writes the desktop entry that makes this program the tarnfell:// handler
// into `applicationsFolder` (default $XDG_DATA_HOME/applications, else
// ~/.local/share/applications), with Exec set to `executable`. Returns the
// file written; throws std::runtime_error naming what failed.
std::filesystem::path InstallUrlHandler(const std::filesystem::path& desktopTemplate,
                                        const std::filesystem::path& executable,
                                        std::filesystem::path applicationsFolder = {});

}  // namespace platform
