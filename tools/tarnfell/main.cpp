// tarnfell: the game's program. Headless it runs a fixed number of
// deterministic frames and prints what happened.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "game/scenes/scenes.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/log/log.h"
#include "platform/settings/data_folder.h"
#include "platform/settings/settings.h"

namespace {

// Until the game's scenes exist: a scene that exercises the engine.
class Spinner : public platform::Component {
 public:
  int frames = 0;
  void Update() override {
    ++frames;
    transform().Rotate({0, 90.0f * platform::Time::deltaTime(), 0});
  }
};

void RegisterScenes(platform::Engine& engine) {
  engine.RegisterScene("sandbox", [](platform::Engine& e) {
    e.CreateObject("Spinner", [](platform::GameObject& o) { o.AddComponent<Spinner>(); });
  });
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Tarnfell: man the gun, clear the level."};
  bool headless = false;
  int frames = 600;
  uint64_t seed = 1;
  std::string dataDir, scene = "sandbox";
  app.add_flag("--headless", headless, "Run without a window, at a fixed frame time");
  app.add_option("--frames", frames, "Frames to run before exiting")->check(CLI::NonNegativeNumber);
  app.add_option("--seed", seed, "Seed of the random source");
  app.add_option("--data-dir", dataDir, "Folder of the settings store and saved data");
  app.add_option("--scene", scene, "Scene to open");
  CLI11_PARSE(app, argc, argv);

  if (!dataDir.empty()) platform::SetDataFolder(dataDir);
  platform::Random::InitState(seed);

  platform::Engine engine;
  RegisterScenes(engine);
  tarnfell::RegisterGameScenes(engine);
  if (!engine.HasScene(scene)) {
    std::cerr << "tarnfell: no scene named \"" << scene << "\"\n";
    return 2;
  }
  engine.LoadScene(scene);
  engine.RunFrames(frames, 1.0f / 60.0f);
  std::cout << "scene " << scene << ": " << engine.frameCount() << " frames, "
            << engine.time() << " s of game time, " << engine.objectCount() << " objects\n";
  return 0;
}
