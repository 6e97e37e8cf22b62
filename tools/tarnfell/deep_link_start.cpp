#include "tools/tarnfell/deep_link_start.h"

#include "platform/log/log.h"

namespace tarnfell {

DeepLinkStart::~DeepLinkStart() { platform::DeepLinks::Activated().Remove(this); }

DeepLinkStart::DeepLinkStart(std::string url) : url_(std::move(url)) {
  if (!url_.empty()) handedOff_ = platform::DeepLinkChannel::Forward(platform::DefaultDeepLinkSocket(), url_);
}

void DeepLinkStart::Attach(platform::Engine& engine) {
  if (handedOff_) return;
  std::string error;
  channel_ = platform::DeepLinkChannel::Listen(platform::DefaultDeepLinkSocket(), &error);
  if (channel_) {
    engine.AddSystem(channel_.get());
  } else {
    // Another instance owns the socket, or it cannot be made: links then reach only that one.
    platform::Log::Warning("Deep links: " + error);
  }
  // Links carry login tokens: the log says that one came, never what it says.
  platform::DeepLinks::Activated().Add(this, [](const std::string&) { platform::Log::Info("Deep link received"); });
  // Held until the auth component reads links, which is after its first frame.
  if (!url_.empty()) platform::DeepLinks::Deliver(url_);
}

}  // namespace tarnfell
