#pragma once
// What a run checks before it touches the data folder or plays: the scene's
// name, and the level and gun files the game is about to read. Each returns
// why the run must stop (naming the file and the field), or nothing.

#include <optional>
#include <string>

#include "tools/tarnfell/run_options.h"

namespace tarnfell {

std::optional<std::string> CheckSceneName(const std::string& scene, const SceneRegistry& registerScenes);

// For the scenes that play levels ("Main", "Menu", and the default, empty):
// the level data played after `storedLevel` levels won, and every gun's file.
std::optional<std::string> CheckGameFiles(const std::string& scene, int storedLevel);

}  // namespace tarnfell
