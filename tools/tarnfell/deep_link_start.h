#pragma once
// A start with a deep-link URL: hand it to the running instance, or become
// the instance that receives later ones.

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/net/deep_links.h"

namespace tarnfell {

class DeepLinkStart {
 public:
  // With a URL, tries to hand it to a running instance first.
  explicit DeepLinkStart(std::string url);
  ~DeepLinkStart();
  DeepLinkStart(const DeepLinkStart&) = delete;
  DeepLinkStart& operator=(const DeepLinkStart&) = delete;
  // True when a running instance took the URL: this start should exit.
  bool handedOff() const { return handedOff_; }
  // Listens for later starts and delivers this start's URL once the engine
  // runs. Does nothing after a hand-off. Keep this object alive as long as
  // the engine steps.
  void Attach(platform::Engine& engine);

 private:
  std::string url_;
  bool handedOff_ = false;
  std::unique_ptr<platform::DeepLinkChannel> channel_;
};

}  // namespace tarnfell
