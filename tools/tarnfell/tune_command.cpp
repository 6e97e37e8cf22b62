/*
 * Lists the scene data's tunable values and puts command-line overrides in force. Parsing only
 * stores an action in `run`; when called, it applies the assets folder and overrides through
 * ApplyTuning, then List prints what SceneValues loads. ApplyTuning has to come first, since it
 * registers the tables the listing reads. A refusal from either step ends with status 2.
 */
#include "tools/tarnfell/tune_command.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "game/scenes/scenes.h"
#include "platform/resources/resources.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {
namespace {

struct Args {
  bool list = false;
  std::string scene, assets;
  std::vector<std::string> tune;
};

// As it would be typed after --tune.
std::string Typed(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  // Array elements are joined without brackets or spaces, so [1, 0.5, 2] gives 1,0.5,2.
  if (!v.is_array()) return v.dump();
  std::string out;
  for (const auto& e : v) {
    if (!out.empty()) out += ',';
    out += e.dump();
  }
  return out;
}

int List(const std::string& only) {
  std::vector<std::string> scenes = platform::SceneValues::KnownScenes();
  // An empty name lists every known scene; an unknown one is refused before anything is loaded.
  if (!only.empty()) {
    if (std::find(scenes.begin(), scenes.end(), only) == scenes.end()) {
      std::string known;
      for (const auto& s : scenes) {
        if (!known.empty()) known += ", ";
        known += s;
      }
      std::cerr << "tarnfell tune: no scene data named \"" << only << "\"; known scenes: "
                << (known.empty() ? "(none)" : known) << "\n";
      return 2;
    }
    scenes = {only};
  }
  for (const std::string& scene : scenes) {
    const platform::SceneValues values = platform::SceneValues::Load(scene);
    for (const auto& [name, value] : values.Tunables()) {
      // Splits at the first dot: "Lamp.glow" asks section "Lamp" about field "glow".
      const size_t dot = name.find('.');
      const bool tuned = values.Section(name.substr(0, dot)).Overridden(name.substr(dot + 1));
      std::cout << scene << "." << name << " = " << Typed(value) << (tuned ? "  (tuned)" : "") << "\n";
    }
  }
  return 0;
}

}  // namespace

std::optional<std::string> ApplyTuning(const std::string& assets, const std::vector<std::string>& tune) {
  // The checks and the listing read the defaults and ranges of the components' tables.
  RegisterSceneTables();
  if (!assets.empty()) {
    std::error_code ec;
    // With the error_code overload, a missing or unreadable path gives false instead of throwing.
    if (!std::filesystem::is_directory(assets, ec)) return "--assets " + assets + ": not a folder";
    platform::Resources::SetRoot(std::filesystem::absolute(assets));
  }
  try {
    // All texts are parsed before any is put in force, so one that fails to parse leaves the
    // earlier overrides as they were.
    std::vector<platform::SceneOverride> overrides;
    for (const std::string& t : tune) overrides.push_back(platform::ParseSceneOverride(t));
    platform::SceneValues::SetOverrides(overrides);
  } catch (const platform::SceneValueError& e) {
    return std::string("--tune: ") + e.what();
  }
  return std::nullopt;
}

void AddTuneCommand(CLI::App& app, std::function<int()>& run, const std::string& assets,
                    const std::vector<std::string>& tune) {
  // Shared with the lambdas because CLI11 fills these fields at parse time, after this function
  // has returned.
  auto args = std::make_shared<Args>();
  CLI::App* cmd = app.add_subcommand("tune", "The tuning values of the scene data files");
  cmd->add_flag("--list", args->list, "Print every tunable value as Scene.NAME.FIELD = VALUE")->required();
  cmd->add_option("--scene", args->scene, "Only this scene's values");
  cmd->add_option("--tune", args->tune, "NAME.FIELD=VALUE, shown as it would apply (repeatable)");
  cmd->add_option("--assets", args->assets, "Another copy of the assets folder");
  // `run`, `assets` and `tune` are held by reference, so the caller must keep them alive until the
  // action has run.
  cmd->callback([args, &run, &assets, &tune] {
    run = [args, &assets, &tune] {
      std::vector<std::string> all = tune;
      all.insert(all.end(), args->tune.begin(), args->tune.end());
      if (auto why = ApplyTuning(args->assets.empty() ? assets : args->assets, all)) {
        std::cerr << "tarnfell tune: " << *why << "\n";
        return 2;
      }
      return List(args->scene);
    };
  });
}

}  // namespace tarnfell
