#pragma once
// Notes in the log each missile that touches the trigger collider on its
// object (a collider tagged "Missile"). Nothing else happens.

#include <string_view>

#include "platform/engine/engine.h"
#include "platform/physics/trigger_listener.h"

namespace tarnfell {

class MissileJeep : public platform::Component, public platform::TriggerListener {
 public:
  static constexpr std::string_view kMissileTag = "Missile";

  void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace tarnfell
