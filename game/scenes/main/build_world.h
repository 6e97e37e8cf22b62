#pragma once
// The world of "Main" around the level: sky, fog and light, the sea, and the
// player's vehicle, the player's rig on its deck looking out over the lanes
// (+Z).

namespace platform {
class Engine;
class GameObject;
class SceneValues;
}  // namespace platform

namespace tarnfell {

struct MainLook;

// Builds the sun, the world looks (game/scenes/main/world.h) and the vehicle;
// `player` (the rig, with the camera) is put on the deck.
void BuildMainWorld(platform::Engine& engine, const MainLook& look, const platform::SceneValues& values,
                    platform::GameObject& player);

}  // namespace tarnfell
