// The browser's frames drive the run: one per animation frame in real time,
// or as many fixed 1/60 s frames as fit in a slice of the page's time with
// fast=1 (and for headless-style runs and replays). The exported functions
// answer window.tarnfell (web/index.html).

#include "tools/tarnfell/web_main.h"

#include <emscripten.h>

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "game/qa/scene_dump.h"
#include "platform/browser/page.h"
#include "platform/settings/settings.h"
#include "tools/tarnfell/game_session.h"
#include "tools/tarnfell/settings_command.h"

namespace tarnfell {
namespace {

constexpr double kSliceMs = 12;

struct WebRun {
  std::unique_ptr<GameSession> session;
  std::ostringstream events;
  bool fast = false;
  bool finished = false;
  bool firstFrameShown = false;
  bool levelEndStamped = false;
  int status = -1;
  std::string text;  // the last answer handed to the page
};

WebRun& Run() {
  static WebRun run;
  return run;
}

void Finish(WebRun& run) {
  run.finished = true;
  run.status = run.session->End();
  emscripten_cancel_main_loop();
  std::cout.flush();
}

void Frame(void*) {
  WebRun& run = Run();
  if (run.finished) return;
  const bool realTime = run.session->window && !run.fast;
  const double until = emscripten_get_now() + kSliceMs;
  // Of the frames of one slice only the first is drawn: the display shows one.
  platform::RenderSystem* render = run.session->render.get();
  bool first = true;
  do {
    if (render) render->drawing = first;
    first = false;
    if (!run.session->Step()) {
      if (render) render->drawing = true;
      Finish(run);
      return;
    }
  } while (!realTime && emscripten_get_now() < until);
  if (render) render->drawing = true;
  if (!run.levelEndStamped && run.session->LevelEnded()) {
    // When and at which frame, for the page's figures (bench/web).
    run.levelEndStamped = true;
    EM_ASM({
      Module.levelEndedMs = performance.now();
      Module.levelEndedFrame = $0;
    }, run.session->ran);
  }
  if (!run.firstFrameShown && run.session->window) {
    run.firstFrameShown = true;
    EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame($0); }, run.session->ran);
  }
}

}  // namespace

int StartWebGame(RunOptions options, const SceneRegistry& registerScenes, bool fast) {
  WebRun& run = Run();
  // The page logs in only with the SDK config it was given (kelto=URL).
  platform::page::SetLoginOffered(!options.keltoConfig.empty());
  run.fast = fast;
  run.session = std::make_unique<GameSession>(std::move(options), registerScenes);
  run.session->traceSink = &run.events;
  if (fast) run.session->fixedStep = 1.0f / 60.0f;
  if (const int status = run.session->Begin(); status >= 0) {
    run.finished = true;
    run.status = status;
    return status;
  }
  emscripten_set_main_loop_arg(&Frame, nullptr, 0, 0);
  return -1;
}

}  // namespace tarnfell

using tarnfell::Run;
using tarnfell::WebRun;

extern "C" {

EMSCRIPTEN_KEEPALIVE int tarnfell_frame() { return Run().session ? Run().session->ran : 0; }

EMSCRIPTEN_KEEPALIVE int tarnfell_ended() {
  const auto& run = Run();
  // A replay has ended when its last recorded frame has run, not at the level's end.
  return run.finished || (run.session && !run.session->replay && run.session->LevelEnded());
}

EMSCRIPTEN_KEEPALIVE int tarnfell_status() { return Run().status; }

EMSCRIPTEN_KEEPALIVE const char* tarnfell_events() {
  Run().text = Run().events.str();
  return Run().text.c_str();
}

// The scene dump's JSON text, or "" when there is no scene to dump.
EMSCRIPTEN_KEEPALIVE const char* tarnfell_dump() {
  WebRun& run = Run();
  run.text.clear();
  if (!run.session || !run.session->engine) return run.text.c_str();
  const std::string path = "/tmp/tarnfell-dump.json";
  std::string error;
  if (!tarnfell::qa::WriteSceneDump(*run.session->engine, platform::Settings(), path, error)) {
    std::cerr << "tarnfell: dump: " << error << "\n";
    return run.text.c_str();
  }
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  run.text = all.str();
  return run.text.c_str();
}

// `tarnfell settings CMD [KEY [VALUE]]` on the page's store, as JSON
// {ok, value, error}: what the command prints, and its refusal.
EMSCRIPTEN_KEEPALIVE const char* tarnfell_settings(const char* cmd, const char* key, const char* value) {
  const std::string command = cmd ? cmd : "";
  if (command != "list" && command != "get" && command != "set" && command != "reset") {
    Run().text = nlohmann::json{{"ok", false}, {"value", ""},
                                {"error", "unknown command '" + command + "' (list, get, set or reset)"}}
                     .dump();
    return Run().text.c_str();
  }
  std::vector<std::string> args = {"tarnfell", "settings", cmd ? cmd : ""};
  if (key && *key) args.emplace_back(key);
  if (value && *value) args.emplace_back(value);
  CLI::App app;
  std::function<int()> run;
  const std::string noFolder;
  tarnfell::AddSettingsCommand(app, run, noFolder);
  std::ostringstream out, err;
  std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
  std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
  int status = 2;
  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend() - 1);
    app.parse(reversed);
    status = run ? run() : 2;
  } catch (const CLI::ParseError& e) {
    err << "tarnfell settings: " << e.what() << "\n";
  } catch (const std::exception& e) {
    err << "tarnfell settings: " << e.what() << "\n";
  }
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  auto trim = [](std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
  };
  std::string error = trim(err.str());
  const std::string prefix = "tarnfell settings: ";
  if (error.rfind(prefix, 0) == 0) error = error.substr(prefix.size());
  nlohmann::json answer = {{"ok", status == 0}, {"value", trim(out.str())}, {"error", error}};
  if (status == 0) answer["error"] = nullptr;
  Run().text = answer.dump();
  return Run().text.c_str();
}

}  // extern "C"
