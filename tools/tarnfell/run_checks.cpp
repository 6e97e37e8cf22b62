/*
 * Tries out what a run will need: a throwaway engine is asked for the scene's name, and the real
 * loaders read the level and gun files with their results dropped, so that an error they throw
 * becomes the returned text.
 */
#include "tools/tarnfell/run_checks.h"

#include "game/flow/level_data.h"
#include "game/progression/gun_data.h"
#include "platform/engine/engine.h"
#include "platform/resources/resources.h"

namespace tarnfell {

std::optional<std::string> CheckSceneName(const std::string& scene, const SceneRegistry& registerScenes) {
  platform::Engine probe;
  registerScenes(probe);
  if (probe.HasScene(scene)) return std::nullopt;
  return "no scene named \"" + scene + "\"";
}

std::optional<std::string> CheckGameFiles(const std::string& scene, int storedLevel) {
  if (!scene.empty() && scene != "Main" && scene != "Menu") return std::nullopt;
  try {
    // Levels count from 1, so with 0 levels won this reads level 1.
    ReadLevelData(storedLevel + 1);
    for (Gun gun : {Gun::AR, Gun::M2Browning, Gun::MiniGun}) GunData::Load(GunData::Path(gun));
  } catch (const platform::ResourceError& e) {
    std::string why = e.what();
    // Where on disk, for the person who has to mend it.
    try {
      // Locate can throw as well; then the assets root is named instead.
      why += " (" + platform::Resources::Locate(e.path()).string() + ")";
    } catch (const platform::ResourceError&) {
      why += " (under " + platform::Resources::Root().string() + ")";
    }
    return why;
  }
  return std::nullopt;
}

}  // namespace tarnfell
