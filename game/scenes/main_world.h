#pragma once
// The world of "Main" around the level: sky, fog and light, the sea, and the
// player's vehicle with its gun, the player on its deck and the main camera
// at the gunner's place, looking out over the lanes (+Z).

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace tarnfell {

struct MainLook;

// Sets the world's render settings and builds the sea and the vehicle;
// `player` is put on the deck and carries the camera.
void BuildMainWorld(platform::Engine& engine, const MainLook& look, platform::GameObject& player);

}  // namespace tarnfell
