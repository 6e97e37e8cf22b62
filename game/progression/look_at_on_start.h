#pragma once
// At start: turns the object to look at the player's rig (the object tagged
// "Player"), with world up.

#include <string_view>

#include "platform/engine/engine.h"

namespace tarnfell {

class LookAtiOnStart : public platform::Component {
 public:
  static constexpr std::string_view kPlayerTag = "Player";

 private:
  void Start() override;
};

}  // namespace tarnfell
