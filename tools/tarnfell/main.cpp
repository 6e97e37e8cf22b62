// tarnfell: the game's program. Headless it runs deterministic frames (the
// game's level until its end panel is ready, or --frames frames) and prints
// what happened; with a window it runs in real time until closed (or for
// --frames frames), optionally writing the last frame as a PNG. Its commands
// read and write the settings store and drive the QA tools
// (docs/qa-tools.md).

#include <CLI/CLI.hpp>

#include <cstdio>
#include <functional>
#include <new>
#include <system_error>

#include "game/scenes/scenes.h"
#include "platform/engine/engine.h"
#include "tools/tarnfell/balance_command.h"
#include "tools/tarnfell/demo_scene.h"
#include "tools/tarnfell/exit_status.h"
#include "tools/tarnfell/limits.h"
#include "tools/tarnfell/run_checks.h"
#include "tools/tarnfell/run_options.h"
#include "tools/tarnfell/settings_command.h"
#include "tools/tarnfell/tune_command.h"
#ifdef __EMSCRIPTEN__
#include "tools/tarnfell/web_main.h"
#endif

namespace {

// RunGame takes this as its callback for filling an engine with scenes, so a new group of scenes
// needs one more call here and no change to the run code.
void RegisterScenes(platform::Engine& engine) {
  tarnfell::RegisterDemoScenes(engine);
  tarnfell::RegisterGameScenes(engine);
}

void AddRunOptions(CLI::App& app, tarnfell::RunOptions& o) {
  app.add_flag("--headless", o.headless, "Run without a window, at a fixed frame time of 1/60 s (the default)");
  app.add_flag("--window", o.windowed, "Open a window and run in real time until it is closed");
  app.add_option("--frames", o.frames,
                 "Frames to run before exiting (headless default: Main until its level has ended, others 600)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--seed", o.seed, "Seed of the random source");
  app.add_option("--data-dir", o.dataDir, "Folder of the settings store and saved data");
  app.add_option("--scene", o.scene, "Scene to open (default: Menu in the window, Main headless)");
  app.add_option("--screenshot", o.screenshot, "Write the last frame as a PNG file, then exit (implies --window)");
  app.add_option("--width", o.width, "Screen width in pixels (headless 960, window 1280)")->check(CLI::Range(16, 16384));
  app.add_option("--height", o.height, "Screen height in pixels (headless 540, window 720)")
      ->check(CLI::Range(16, 16384));
  app.add_option("--deep-link", o.deepLink,
                 "A tarnfell:// link: handed to the running game if there is one, else opened with this start");
  // The desktop entry passes a link as the last word (Exec=tarnfell --window %u).
  app.add_option("link", o.deepLink, "A tarnfell:// link, as --deep-link takes it");
  app.add_flag("--render-stats", o.renderStats, "Print the draw calls of the last frame drawn");
  app.add_option("--kelto-config", o.keltoConfig,
                 "Kelto SDK settings file (default $KELTO_CONFIG, else ~/.config/tarnfell/kelto.json)");

  app.add_option("--tune", o.tune, "NAME.FIELD=VALUE: set a tuning value before the scene is built (repeatable)");
  app.add_option("--assets", o.assets, "Run on another copy of the assets folder (levels, guns, scenes)");
  app.add_option("--input", o.input, "Play finger 0 from a script of JSON lines {frame, x, y, down}");
  app.add_option("--record", o.record, "Write a recording of this run (seed, scene, screen, time steps, input)");
  app.add_option("--replay", o.replay, "Replay a recording headless: the same game, event for event");
  app.add_option("--trace", o.trace, "Write the event log as JSON lines");
  app.add_option("--dump", o.dump, "Write the scene as one JSON object when the run ends");
  app.add_flag("--autopilot", o.autopilot, "Let the autopilot play through finger 0, as a person would");
}

int Run(int argc, char** argv) {
  CLI::App app{"Tarnfell: man the gun, clear the level."};
  tarnfell::RunOptions options;
  AddRunOptions(app, options);
  std::function<int()> command;
  tarnfell::AddSettingsCommand(app, command, options.dataDir);
  tarnfell::AddTuneCommand(app, command, options.assets, options.tune);
  tarnfell::AddBalanceCommand(app, command, options.assets, options.tune);
#ifdef __EMSCRIPTEN__
  bool fast = false;
  app.add_flag("--fast", fast, "Frames at the fixed 1/60 s step as fast as the page can run them");
#endif
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version are no failure; every other parse error is bad input.
    return app.exit(e) == 0 ? tarnfell::kExitOk : tarnfell::kExitBadInput;
  }
  if (command) return command();

  options.framesGiven = app.count("--frames") > 0;
  options.seedGiven = app.count("--seed") > 0;
#ifdef __EMSCRIPTEN__
  // The browser runs the frames; main returns and the page keeps running.
  return tarnfell::StartWebGame(options, RegisterScenes, fast);
#else
  return tarnfell::RunGame(options, RegisterScenes);
#endif
}

}  // namespace

// A machine that runs out ends the run with one line that says so, never
// with an uncaught exception (a failed allocation ends it from the new
// handler, see limits.h).
int main(int argc, char** argv) {
  tarnfell::EndRunOnOutOfMemory();
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Thrown without the new handler (a container's own check): no allocation here.
    std::fputs("tarnfell: out of memory while ", stderr);
    std::fputs(tarnfell::Doing(), stderr);
    std::fputs("\n", stderr);
  } catch (const std::system_error& e) {
    if (e.code() == std::errc::too_many_files_open || e.code() == std::errc::too_many_files_open_in_system)
      std::fprintf(stderr, "tarnfell: too many open files: raise `ulimit -n` (while %s)\n", tarnfell::Doing());
    else
      std::fprintf(stderr, "tarnfell: %s while %s\n", e.what(), tarnfell::Doing());
  } catch (const std::exception& e) {
    if (tarnfell::DescriptorsExhausted())
      std::fprintf(stderr, "tarnfell: too many open files: raise `ulimit -n` (while %s: %s)\n", tarnfell::Doing(),
                   e.what());
    else
      std::fprintf(stderr, "tarnfell: unexpected failure while %s: %s\n", tarnfell::Doing(), e.what());
  }
  return tarnfell::kExitFailure;
}
