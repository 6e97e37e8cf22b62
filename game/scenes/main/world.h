#pragma once
// The world of "Main" around the vehicle: the shared scroll speed, one world
// look per World value (its sky, light, fog and a recycling row of plots:
// sea, with shores where the look has them), chosen by the level data, and
// the obstacles dropped into the stream.

namespace platform {
class Engine;
class Light;
class SceneValues;
}  // namespace platform

namespace tarnfell {

void BuildWorld(platform::Engine& engine, const platform::SceneValues& values, platform::Light& sun);

}  // namespace tarnfell
