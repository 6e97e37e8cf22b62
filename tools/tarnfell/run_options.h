#pragma once
// What one run of the game is asked to do, as the command line gives it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace tarnfell {

struct RunOptions {
  bool headless = false, windowed = false;
  int frames = 600;
  bool framesGiven = false;
  int width = 0, height = 0;  // 0: headless 960 x 540, window 1280 x 720
  uint64_t seed = 1;
  bool seedGiven = false;
  std::string dataDir, scene, screenshot, deepLink;
  std::string keltoConfig;  // the SDK's deployment settings (else $KELTO_CONFIG, else the user's)
  bool renderStats = false;

  // QA tools (docs/qa-tools.md)
  std::vector<std::string> tune;  // NAME.FIELD=VALUE
  std::string assets;             // another asset folder
  std::string input;              // scripted finger 0
  std::string record, replay;
  std::string trace;
  std::string dump;
  bool autopilot = false;
};

// Registers every scene the program can open.
using SceneRegistry = std::function<void(platform::Engine&)>;

// Runs the game as asked; returns the process's exit status.
int RunGame(RunOptions options, const SceneRegistry& registerScenes);

}  // namespace tarnfell
