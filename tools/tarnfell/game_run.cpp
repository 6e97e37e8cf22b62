// One run of the game: headless at a fixed frame time, or in a window in real
// time, with the QA tools the options ask for wired to the game's own input
// queue and events.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "game/flow/game_manager.h"
#include "game/qa/autopilot.h"
#include "game/qa/input_script.h"
#include "game/qa/replay.h"
#include "game/qa/scene_dump.h"
#include "game/qa/settings_keys.h"
#include "game/qa/trace.h"
#include "game/scenes/main/report.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio_system.h"
#include "platform/browser/browser.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/random.h"
#include "platform/files/line_file.h"
#include "platform/haptics/haptics.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/input/scripted_input.h"
#include "platform/resources/resources.h"
#include "platform/settings/data_folder.h"
#include "platform/settings/settings.h"
#include "platform/ui/ui_input.h"
#include "platform/window/realtime_loop.h"
#include "platform/window/render_system.h"
#include "platform/window/window.h"
#include "sdk/services_env.h"
#include "tools/tarnfell/deep_link_start.h"
#include "tools/tarnfell/exit_status.h"
#include "tools/tarnfell/game_session.h"
#include "tools/tarnfell/limits.h"
#include "tools/tarnfell/run_checks.h"
#include "tools/tarnfell/run_options.h"
#include "tools/tarnfell/store_access.h"
#include "tools/tarnfell/tune_command.h"

namespace tarnfell {
namespace {

namespace fs = std::filesystem;

// The cap counts game time, not real time: 20 minutes at 60 frames a second are 72000 frames in
// Step.
constexpr int kCapMinutes = 20;
// A fixed step makes a headless run's game time depend on its frame count alone, not on the
// machine's speed.
constexpr float kHeadlessFrame = 1.0f / 60.0f;

int Refuse(const std::string& why) {
  std::cerr << "tarnfell: " << why << "\n";
  return kExitBadInput;
}

// A file the run writes: stops the run before play when it cannot be made.
int RefuseFile(const char* option, const platform::LineFile& file) {
  std::cerr << "tarnfell: " << option << " " << file.error() << "\n";
  // Running out of descriptors, in the process or the whole system, is the machine's trouble and
  // not a bad path, so it gets the other status.
  return file.errnum() == EMFILE || file.errnum() == ENFILE ? kExitFailure : kExitBadInput;
}

// Returns the first conflict found, or nothing. It looks at the options alone, so Begin can call
// it before any file or store is touched. The "given" flags tell a value typed by the user from a
// default.
std::optional<std::string> CheckOptions(const RunOptions& o) {
  if (o.headless && (o.windowed || !o.screenshot.empty()))
    return "--headless cannot be combined with --window or --screenshot";
  if (!o.screenshot.empty() && o.framesGiven && o.frames == 0)
    return "--screenshot needs at least one frame (--frames N with N > 0)";
  if (!o.replay.empty()) {
    if (o.windowed || !o.screenshot.empty()) return "--replay runs headless; it cannot open a window";
    if (!o.input.empty() || o.autopilot) return "--replay plays its own recorded input; drop --input and --autopilot";
    if (o.seedGiven || !o.scene.empty() || o.width || o.height || !o.tune.empty())
      return "--replay takes the seed, scene, screen size and tuning from the recording";
    if (!o.record.empty()) return "--replay cannot record a new recording";
    if (o.framesGiven) return "--replay runs the recorded frames; drop --frames";
  }
  if (!o.input.empty() && o.autopilot) return "--input and --autopilot both want finger 0; choose one";
  return std::nullopt;
}

}  // namespace

// Only stores its arguments; whatever can fail is left to Begin, which can return a status.
GameSession::GameSession(RunOptions options, SceneRegistry registerScenes)
    : o(std::move(options)), registerScenes_(std::move(registerScenes)) {}

GameSession::~GameSession() = default;

// Prepares the run and returns -1 when Step may be called. Any other value is the exit status to
// end with, and that includes kExitOk after a deep link was handed over. The order matters:
// options and recording first, then the data folder and store, then the engine with its input,
// recording and trace, and the scene last.
int GameSession::Begin() {
  if (auto why = CheckOptions(o)) return Refuse(*why);
  if (!EnoughDescriptors()) {
    std::cerr << "tarnfell: " << platform::DescribeErrno(EMFILE) << "\n";
    return kExitFailure;
  }
  // A screenshot needs a window, so asking for one implies it. Without --frames such a run gets 60
  // frames, while a plain window gets 0.
  o.windowed = o.windowed || !o.screenshot.empty();
  // A windowed run lasts until closed unless told otherwise.
  if (o.windowed && !o.framesGiven) o.frames = o.screenshot.empty() ? 0 : 60;
  // Zero stands for "not given" here. A recording's own size replaces these defaults below.
  if (o.width == 0) o.width = o.windowed ? 1280 : 960;
  if (o.height == 0) o.height = o.windowed ? 720 : 540;

  if (!o.replay.empty()) {
    Doing() = "reading the recording";
    try {
      replay = qa::LoadReplay(o.replay);
    } catch (const qa::ReplayError& e) {
      return Refuse(e.what());
    }
    // CheckOptions has refused these options next to --replay, so nothing the user typed is lost
    // here. An --assets option is allowed and wins over the recorded folder.
    o.seed = replay->header.seed;
    o.scene = replay->header.scene;
    o.width = replay->header.width;
    o.height = replay->header.height;
    o.tune = replay->header.tune;
    if (o.assets.empty()) o.assets = replay->header.assets;
  }
  // Comes after the recording is read, so that a replay gets the recorded tuning.
  if (auto why = ApplyTuning(o.assets, o.tune)) return Refuse(*why);
  // Everything the recording decides is checked before its settings replace a store.
  if (replay)
    if (auto why = CheckSceneName(o.scene, registerScenes_)) return Refuse(o.replay + ": " + *why);

  // Outlives the engine, which holds its channel as a system. A start that
  // hands its link to the running game touches no data folder.
  links.emplace(o.deepLink);
  if (links->handedOff()) {
    std::cout << "deep link handed to the running game\n";
    return kExitOk;
  }

  // Restoring the recorded settings empties the store first, so a replay without --data-dir works
  // in a temporary folder and leaves the player's progress alone.
  if (replay && o.dataDir.empty()) {
    o.dataDir = replayFolder.Make().string();
    if (o.dataDir.empty()) return Refuse("cannot make a temporary data folder for the replay");
  }
  // Has to come before OpenStore, so that the store is opened in the chosen folder.
  if (!o.dataDir.empty()) platform::SetDataFolder(o.dataDir);
  Doing() = "opening the settings store";
  if (auto status = OpenStore("tarnfell", true)) return *status;
  nlohmann::json startSettings;
  try {
    // The level about to be played and the guns, before anything is written.
    const int storedLevel = replay ? replay->header.settings.value("level", 0) : GameManager::Level();
    if (auto why = CheckGameFiles(o.scene, storedLevel))
      return DescriptorsExhausted() ? (std::cerr << "tarnfell: " << platform::DescribeErrno(EMFILE) << "\n", kExitFailure)
                                    : Refuse(*why);
    platform::SettingsStore& store = platform::Settings();
    if (replay) {
      // The replay starts from the recorded progress, not from what the folder held.
      store.DeleteAll();
      if (auto why = qa::RestoreSettings(store, replay->header.settings))
        return Refuse(o.replay + ": settings: " + *why);
    }
    // Taken before play changes anything, because a recording's header needs the progress the run
    // started from, not what it ended with.
    startSettings = qa::SnapshotSettings(store);
  } catch (const platform::SettingsError& e) {
    if (DescriptorsExhausted()) {
      std::cerr << "tarnfell: " << platform::DescribeErrno(EMFILE) << "\n";
      return kExitFailure;
    }
    std::cerr << "tarnfell: " << e.what() << "\n";
    return kExitFailure;
  }

  try {
    KeltoConsts::ServicesEnv::Load(o.keltoConfig);
  } catch (const KeltoConsts::ConfigError& e) {
    return Refuse(e.what());
  }
  // A run without a window never brings up a browser unless $BROWSER asks.
  platform::AllowDesktopOpener(o.windowed);

  // Seeded before the scene is built, so that random numbers drawn while building it repeat with
  // the same seed too.
  platform::Random::InitState(o.seed);
  platform::Screen::SetSize(o.width, o.height);

  if (!o.input.empty()) {
    try {
      script = qa::LoadInputScript(o.input);
    } catch (const qa::InputScriptError& e) {
      return Refuse(e.what());
    }
  }
  if (!o.trace.empty() && !traceFile.Open(o.trace)) return RefuseFile("--trace", traceFile);
  if (!o.record.empty() && !recordFile.Open(o.record)) return RefuseFile("--record", recordFile);

  Doing() = "building the scene";
  engine = std::make_unique<platform::Engine>();
  registerScenes_(*engine);
  // A player in the window starts on the menu (which goes straight into the
  // level on a first launch); a headless run plays a level.
  if (o.scene.empty())
    o.scene = !engine->HasScene("Main") ? "demo" : o.windowed && engine->HasScene("Menu") ? "Menu" : "Main";
  // By now an empty scene name has been filled in: "demo" when there is no "Main", "Menu" in a
  // window that has one, otherwise "Main".
  if (!engine->HasScene(o.scene)) return Refuse("no scene named \"" + o.scene + "\"");

  input = std::make_unique<platform::InputSystem>(*engine);
  ui = std::make_unique<platform::UiInput>(*engine);
  if (o.windowed) {
    platform::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    std::string error;
    window = platform::Window::Open(wo, &error);
    if (!window) {
      std::cerr << "tarnfell: cannot open a window: " << error << "\n";
      return kExitFailure;
    }
    input->AddSource(window.get());
    if (!quiet) platform::Haptics::UseControllerRumble();  // a connected controller vibrates
  }
  // The script, the replay and the pilot are members of the session, not locals, because the input
  // system is handed their addresses and reads them during Step.
  if (replay) input->AddSource(&replayInput.emplace(*replay));
  if (script) input->AddSource(&*script);
  if (o.autopilot) {
    try {
      input->AddSource(&pilot.emplace(*engine, qa::AutopilotStyle::Load()));
    } catch (const platform::ResourceError& e) {
      return Refuse(std::string("--autopilot: ") + e.what());
    }
  }

  // After the input system, so that it records the touches each frame read.
  if (replay) check.emplace(*engine, *replay, digest);
  if (recordFile.is_open()) {
    qa::ReplayHeader header;
    header.seed = o.seed;
    header.scene = o.scene;
    header.width = o.width;
    header.height = o.height;
    header.settings = startSettings;
    header.tune = o.tune;
    // Made absolute so that the recording still finds the folder when replayed from another
    // directory.
    if (!o.assets.empty()) header.assets = fs::absolute(o.assets).string();
    recorder.emplace(*engine, recordFile.stream(), header, &digest);
  }
  // Recording and replaying need the trace even when nobody asked for its file: its lines feed the
  // digest that the recorder and the replay check are given. An open --trace file takes precedence
  // over traceSink.
  if (traceFile.is_open() || traceSink || recorder || replay) {
    trace.emplace(*engine, traceFile.is_open() || !traceSink ? traceFile.stream() : *traceSink);
    trace->OnLine([this](const std::string& line) { digest.Add(line); });
    trace->Attach();
  }

  // Only a window that is not quiet opens the sound device; other runs still have an audio system,
  // but a silent one.
  audio = std::make_unique<platform::AudioSystem>(
      *engine, window && !quiet ? platform::AudioSystem::Mode::Device : platform::AudioSystem::Mode::Silent);
  if (window) render = std::make_unique<platform::RenderSystem>(*engine, *window);

  // Made before the load so that it reads the level about to be played.
  if (o.scene == "Main") watch.emplace();
  // Only a headless "Main" run without --frames or a replay plays until the level ends; the others
  // stop at a frame count, at the end of the recording or with the window.
  untilEnd_ = watch && !window && !o.framesGiven && !replay;

  Doing() = "playing";
  // Loaded after the trace, recorder and watch are attached, so that they are in place for what
  // the scene does while loading.
  engine->LoadScene(o.scene);
  // Only an interactive game, or one started by a link, listens for later links.
  if (window || !o.deepLink.empty()) links->Attach(*engine);
  if (window) {
    platform::RealtimeOptions ro;
    ro.frames = o.frames;
    ro.screenshot = o.screenshot;
    ro.fixedStep = fixedStep;
    realtime.emplace(*engine, *window, ro);
  }
  return -1;
}

// Advances the run by one frame and returns false when it is over. The first mode that applies
// decides: the window's loop, the replay, play until the level ends, then a plain frame count. ran
// counts the frames for End's summary.
bool GameSession::Step() {
  if (realtime) {
    const bool more = realtime->Frame();
    ran = realtime->result().frames;
    return more;
  }
  if (replay) {
    if (replayFrame_ >= replay->frames.size()) return false;
    // Each frame gets its recorded duration rather than kHeadlessFrame, since a recording made in
    // a window has uneven ones. A result of 0 means that no frame was run, so the run is over.
    if (platform::RunHeadless(*engine, 1, replay->frames[replayFrame_].dt) == 0) return false;
    ++replayFrame_;
    ++ran;
    return true;
  }
  if (untilEnd_) {
    // A level lasts a few minutes; a stuck one stops at the cap, and says so.
    constexpr int kCapFrames = kCapMinutes * 60 * 60;
    // Tested before the cap, so a level that ends on the very last allowed frame counts as ended
    // and not as capped.
    if (watch->Finished(*engine)) return false;
    if (ran >= kCapFrames) {
      capped_ = true;
      return false;
    }
    if (platform::RunHeadless(*engine, 1, kHeadlessFrame) == 0) return false;
    ++ran;
    return true;
  }
  if (ran >= o.frames) return false;
  if (platform::RunHeadless(*engine, 1, kHeadlessFrame) == 0) return false;
  ++ran;
  return true;
}

// Can be asked at any time: before Begin has made the engine, or in a scene without a watch, the
// answer is false.
bool GameSession::LevelEnded() const { return watch && engine && watch->Finished(*engine); }

// Finishes the files, prints the summary and returns the exit status. Call it only after Begin
// returned -1, because it uses the engine.
int GameSession::End() {
  if (realtime && !o.screenshot.empty() && !realtime->result().screenshotWritten) {
    const std::string& error = realtime->result().error;
    std::cerr << "tarnfell: screenshot not written: " << (error.empty() ? "quit before the last frame" : error)
              << "\n";
    // An empty error means that the window was closed before the screenshot's frame came, not that
    // writing failed.
    return error.empty() ? kExitFailure : kExitWriteFailed;
  }
  if (recorder) recorder->Finish();
  // Both write to the files closed below.
  recorder.reset();
  trace.reset();

  // When several apply, the highest status is given.
  int status = kExitOk;
  // With the level capped (3) and a trace that could not be written (5), the run ends with 5, in
  // whichever order the two are raised.
  const auto Raise = [&status](int s) { status = std::max(status, s); };
  Doing() = "writing the run's files";
  if (capped_) {
    std::cerr << "tarnfell: the level did not end within the cap of " << kCapMinutes << " minutes of game time\n";
    Raise(kExitNotEnded);
  }
  if (!o.dump.empty()) {
    std::string error;
    if (!qa::WriteSceneDump(*engine, platform::Settings(), o.dump, error)) {
      std::cerr << "tarnfell: --dump " << error << "\n";
      Raise(kExitWriteFailed);
    }
  }
  // Opening a file well does not mean that all of it was written, so the result of Close is
  // checked too. Files that were not asked for are not open and are skipped.
  for (auto [option, file] : {std::pair{"--trace", &traceFile}, std::pair{"--record", &recordFile}})
    if (file->is_open() && !file->Close()) {
      std::cerr << "tarnfell: " << option << " " << file->error() << "\n";
      Raise(kExitWriteFailed);
    }
  if (const std::string error = platform::Analytics::WriteError(); !error.empty()) {
    std::cerr << "tarnfell: analytics not recorded: " << error << "\n";
    Raise(kExitWriteFailed);
  }
  // Finish returns an empty text when the replay matched its recording; anything else is the
  // reason for the divergence.
  if (check)
    if (const std::string why = check->Finish(); !why.empty()) {
      std::cerr << "tarnfell: --replay " << o.replay << ": " << why << "\n";
      Raise(kExitDiverged);
    }
  std::cout << "scene " << o.scene << ": " << ran << " frames, " << engine->time() << " s of game time, "
            << engine->objectCount() << " objects\n";
  if (capped_) std::cout << "stopped at the cap of " << kCapMinutes << " minutes of game time before the level ended\n";
  if (watch) std::cout << FormatReport(watch->Read(*engine));
  if (!o.screenshot.empty()) std::cout << "screenshot: " << o.screenshot << "\n";
  // Takes the status raised so far and gives the final one, so every Raise has to come before it.
  status = StoredStatus("tarnfell", status);
  if (o.renderStats && window) {
    const platform::RenderStats& st = window->renderer().stats();
    std::cout << "render: " << st.drawCalls << " draw calls, " << st.sceneBatches << " mesh batches, " << st.uiBatches
              << " UI batches, " << st.instances << " instances, " << st.cameras << " cameras\n";
  }
  return status;
}

int RunGame(RunOptions o, const SceneRegistry& registerScenes) {
  GameSession session(std::move(o), registerScenes);
  // Zero and above end the program here; only -1 goes on to the frames.
  if (const int status = session.Begin(); status >= 0) return status;
  while (session.Step()) {
  }
  return session.End();
}

}  // namespace tarnfell
