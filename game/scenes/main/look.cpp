/*
 * Fills a MainLook that starts out holding its defaults, so whatever is not read stays usable. The
 * camera and the vehicle go through their tuning tables, while the enemies' nested sections are
 * walked by hand in the raw JSON.
 */
#include "game/scenes/main/look.h"

#include <string>

#include "game/flow/level_data.h"
#include "platform/log/log.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {
namespace {

using nlohmann::json;

void Read(const json& j, const char* key, platform::Color& out) {
  if (!j.is_object() || !j.contains(key)) return;
  const json& v = j.at(key);
  if (!v.is_array() || v.size() < 3 || v.size() > 4) throw std::runtime_error(std::string(key) + " is not a colour");
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
}

void Read(const json& j, const char* key, float& out) {
  if (j.is_object() && j.contains(key)) out = j.at(key).get<float>();
}

// The empty object is static because a reference to it is returned; with it, a missing section
// reads like one with no keys.
const json& Part(const json& j, const char* key) {
  static const json empty = json::object();
  return j.is_object() && j.contains(key) ? j.at(key) : empty;
}

}  // namespace

MainLook LoadMainLook(const platform::SceneValues& values) {
  MainLook look;
  platform::SceneValues::Apply(values.Section("camera"), look.camera);
  platform::SceneValues::Apply(values.Section("vehicle"), look.vehicle);
  // The enemies' tints nest one section per enemy, which no table holds.
  try {
    const json& enemies = Part(values.json(), "enemies");
    // An exception ends the whole loop: if enemy 2 has a bad trim, enemies 0 and 1 and enemy 2's
    // hull keep what was read, and the rest stays at the defaults.
    for (size_t t = 0; t < look.enemies.size(); ++t) {
      const json& e = Part(enemies, std::string(EnemyTypeName(static_cast<EnemyType>(t))).c_str());
      Read(e, "hull", look.enemies[t].hull);
      Read(e, "trim", look.enemies[t].trim);
      Read(e, "scale", look.enemies[t].scale);
    }
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("Scene look not fully read, defaults kept: ") + e.what());
  }
  return look;
}

}  // namespace tarnfell
