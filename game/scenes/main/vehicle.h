#pragma once
// The player's vehicle in "Main": a low patrol craft with its gun, its wake,
// and the Vehicle that swings it from side to side and carries the player.

namespace platform {
class Engine;
class GameObject;
class SceneValues;
}  // namespace platform

#include "platform/engine/engine.h"

namespace tarnfell {

class Vehicle;
struct MainLook;

// What makes the vehicle's first Move: the first start of the level (the
// level flow raises OnStartGame again when the camera intro ends; one swing
// is enough).
class FirstMove : public platform::Component {
 public:
  platform::Handle<Vehicle> vehicle;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void StartGame();
  bool moved_ = false;
};

// Builds the vehicle at the origin; `player` is placed `gunnerPlace` above
// its deck and carried from then on.
platform::GameObject& BuildVehicle(platform::Engine& engine, const MainLook& look, const platform::SceneValues& values,
                                   platform::GameObject& player, const platform::Vec3& gunnerPlace);

}  // namespace tarnfell
