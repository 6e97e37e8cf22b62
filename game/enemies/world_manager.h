#pragma once
// Picks the level's world look: at start, activates the world object and
// sets the sky material of the level data's World value.
//
// The level data is loaded when the spawner is created, before any start.
// Both arrays are indexed by the World value and need one entry per value;
// a value without an entry is logged and leaves the look as the scene built it.

#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/material.h"

namespace tarnfell {

class WorldManager : public platform::Component {
 public:
  // ---- Scene-set, one entry per World value ----
  std::vector<platform::Handle<platform::GameObject>> worldObject;
  std::vector<platform::MaterialPtr> skyboxMat;

 private:
  void Start() override;
};

}  // namespace tarnfell
