// tarnfell: the game's program. Headless it runs deterministic frames (the
// game's level until its end panel is ready, or --frames frames) and prints
// what happened; with a window it runs in real time until closed (or for
// --frames frames), optionally writing the last frame as a PNG.

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <optional>

#include "game/scenes/main_report.h"
#include "game/scenes/scenes.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/random.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/log/log.h"
#include "platform/settings/data_folder.h"
#include "platform/settings/settings.h"
#include "platform/ui/ui_input.h"
#include "platform/window/realtime_loop.h"
#include "platform/window/render_system.h"
#include "platform/window/window.h"
#include "tools/tarnfell/deep_link_start.h"
#include "tools/tarnfell/demo_scene.h"

namespace {
constexpr int kCapMinutes = 20;
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Tarnfell: man the gun, clear the level."};
  bool headless = false, windowed = false;
  int frames = 600, width = 1280, height = 720;
  uint64_t seed = 1;
  std::string dataDir, scene, screenshot;
  app.add_flag("--headless", headless, "Run without a window, at a fixed frame time (the default)");
  app.add_flag("--window", windowed, "Open a window and run in real time until it is closed");
  app.add_option("--frames", frames,
                 "Frames to run before exiting (headless default: Main until its level has ended, others 600)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--seed", seed, "Seed of the random source");
  app.add_option("--data-dir", dataDir, "Folder of the settings store and saved data");
  app.add_option("--scene", scene, "Scene to open (default: Main, or demo without the game)");
  app.add_option("--screenshot", screenshot, "Write the last frame as a PNG file, then exit (implies --window)");
  app.add_option("--width", width, "Window width in pixels")->check(CLI::Range(16, 16384));
  app.add_option("--height", height, "Window height in pixels")->check(CLI::Range(16, 16384));
  std::string deepLink;
  app.add_option("--deep-link", deepLink,
                 "A tarnfell:// link: handed to the running game if there is one, else opened with this start");
  bool renderStats = false;
  app.add_flag("--render-stats", renderStats, "Print the draw calls of the last frame drawn");
  CLI11_PARSE(app, argc, argv);
  if (headless && (windowed || !screenshot.empty())) {
    std::cerr << "tarnfell: --headless cannot be combined with --window or --screenshot\n";
    return 2;
  }
  if (!screenshot.empty() && app.count("--frames") > 0 && frames == 0) {
    std::cerr << "tarnfell: --screenshot needs at least one frame (--frames N with N > 0)\n";
    return 2;
  }
  windowed = windowed || !screenshot.empty();
  // A windowed run lasts until closed unless told otherwise.
  if (windowed && app.count("--frames") == 0) frames = screenshot.empty() ? 0 : 60;

  if (!dataDir.empty()) platform::SetDataFolder(dataDir);
  platform::Random::InitState(seed);
  platform::Screen::SetSize(width, height);

  // Outlives the engine, which holds its channel as a system.
  tarnfell::DeepLinkStart links(deepLink);
  if (links.handedOff()) {
    std::cout << "deep link handed to the running game\n";
    return 0;
  }

  platform::Engine engine;
  tarnfell::RegisterDemoScenes(engine);
  tarnfell::RegisterGameScenes(engine);
  if (scene.empty()) scene = engine.HasScene("Main") ? "Main" : "demo";
  if (!engine.HasScene(scene)) {
    std::cerr << "tarnfell: no scene named \"" << scene << "\"\n";
    return 2;
  }

  platform::InputSystem input(engine);
  platform::UiInput ui(engine);
  std::unique_ptr<platform::Window> window;
  if (windowed) {
    platform::WindowOptions wo;
    wo.width = width;
    wo.height = height;
    std::string error;
    window = platform::Window::Open(wo, &error);
    if (!window) {
      std::cerr << "tarnfell: cannot open a window: " << error << "\n";
      return 1;
    }
    input.AddSource(window.get());
  }
  platform::AudioSystem audio(engine, windowed ? platform::AudioSystem::Mode::Device
                                               : platform::AudioSystem::Mode::Silent);
  std::unique_ptr<platform::RenderSystem> render;
  if (window) render = std::make_unique<platform::RenderSystem>(engine, *window);

  // Made before the load so that it reads the level about to be played.
  std::optional<tarnfell::MainSceneWatch> watch;
  if (scene == "Main") watch.emplace();
  const bool untilEnd = watch && !window && app.count("--frames") == 0;
  bool capped = false;

  engine.LoadScene(scene);
  // Only an interactive game, or one started by a link, listens for later links.
  if (window || !deepLink.empty()) links.Attach(engine);
  int ran = 0;
  if (window) {
    platform::RealtimeOptions ro;
    ro.frames = frames;
    ro.screenshot = screenshot;
    const platform::RealtimeResult r = platform::RunRealtime(engine, *window, ro);
    ran = r.frames;
    if (!screenshot.empty() && !r.screenshotWritten) {
      std::cerr << "tarnfell: screenshot not written: " << (r.error.empty() ? "quit before the last frame" : r.error)
                << "\n";
      return 1;
    }
  } else if (untilEnd) {
    // A level lasts a few minutes; a stuck one stops at the cap, and says so.
    constexpr int kCapFrames = kCapMinutes * 60 * 60;
    while (!watch->Finished(engine) && ran < kCapFrames) {
      if (platform::RunHeadless(engine, 1, 1.0f / 60.0f) == 0) break;
      ++ran;
    }
    capped = !watch->Finished(engine) && ran >= kCapFrames;
  } else {
    ran = platform::RunHeadless(engine, frames, 1.0f / 60.0f);
  }
  std::cout << "scene " << scene << ": " << ran << " frames, " << engine.time() << " s of game time, "
            << engine.objectCount() << " objects\n";
  if (capped)
    std::cout << "stopped at the cap of " << kCapMinutes << " minutes of game time before the level ended\n";
  if (watch) std::cout << tarnfell::FormatReport(watch->Read(engine));
  if (!screenshot.empty()) std::cout << "screenshot: " << screenshot << "\n";
  if (renderStats && window) {
    const platform::RenderStats& st = window->renderer().stats();
    std::cout << "render: " << st.drawCalls << " draw calls, " << st.sceneBatches << " mesh batches, "
              << st.uiBatches << " UI batches, " << st.instances << " instances, " << st.cameras << " cameras\n";
  }
  return 0;
}
