/*
 * Turns numbered JSON assets into LevelData and decides which asset a requested number plays.
 * ReadLevelData settles the path, loads the JSON and passes it to ParseLevelData, whose helpers
 * check the fields and throw through Fail with the asset's path and the field's place in it.
 * LoadLevelData wraps that chain and turns an exception into a log line and an empty result.
 */
#include "game/flow/level_data.h"

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace tarnfell {
namespace {

// The order must follow EnemyType: ReadEnum returns an index that is cast straight to the
// enumeration, so "AirEnemy" at index 3 becomes EnemyType::AirEnemy.
constexpr std::array<std::string_view, 6> kEnemyTypeNames = {
    "Boat", "BoatWeak", "BoatStrong", "AirEnemy", "AirEnemyWeak", "AirEnemyStrong"};
constexpr std::array<std::string_view, 1> kLevelTypeNames = {"Main"};
constexpr std::array<std::string_view, 1> kWorldNames = {"Desert"};

// Keeps the campaign scan finite even if the asset folder is odd.
constexpr int kMaxCampaign = 10000;

[[noreturn]] void Fail(std::string_view path, const std::string& where, const std::string& what) {
  throw platform::ResourceError(std::string(path), where + ": " + what);
}

// Gives the index of the matching name, or the integer itself once it is known to lie in 0 to N -
// 1, so both forms fit the same cast. Names must match exactly, case included.
template <size_t N>
int ReadEnum(const nlohmann::json& j, const std::array<std::string_view, N>& names,
             std::string_view path, const std::string& where) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    for (size_t i = 0; i < N; ++i)
      if (names[i] == s) return static_cast<int>(i);
    Fail(path, where, "unknown value \"" + s + "\"");
  }
  if (j.is_number_integer()) {
    const auto v = j.get<long long>();
    if (v >= 0 && v < static_cast<long long>(N)) return static_cast<int>(v);
    Fail(path, where, "value " + std::to_string(v) + " is out of range");
  }
  Fail(path, where, "expected a name or an integer");
}

const nlohmann::json& Field(const nlohmann::json& obj, const char* key, std::string_view path,
                            const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) Fail(path, where, std::string("missing field \"") + key + "\"");
  return *it;
}

float ReadSeconds(const nlohmann::json& j, std::string_view path, const std::string& where) {
  if (!j.is_number()) Fail(path, where, "expected a number of seconds");
  const double v = j.get<double>();
  // NaN compares false with both limits, so only the isfinite test stops it.
  if (!std::isfinite(v) || v < 0 || v > 1e6) Fail(path, where, "seconds out of range");
  return static_cast<float>(v);
}

}  // namespace

std::string_view EnemyTypeName(EnemyType type) {
  const auto i = static_cast<size_t>(type);
  return i < kEnemyTypeNames.size() ? kEnemyTypeNames[i] : "?";
}

std::string_view LevelTypeName(LevelType type) {
  const auto i = static_cast<size_t>(type);
  return i < kLevelTypeNames.size() ? kLevelTypeNames[i] : "?";
}

std::string LevelPath(int number) { return "Level/Level " + std::to_string(number); }

LevelData ParseLevelData(const nlohmann::json& json, std::string_view path) {
  if (!json.is_object()) Fail(path, "level", "expected an object");
  LevelData out;
  out.levelType = static_cast<LevelType>(
      ReadEnum(Field(json, "levelType", path, "level"), kLevelTypeNames, path, "levelType"));
  out.world =
      static_cast<World>(ReadEnum(Field(json, "world", path, "level"), kWorldNames, path, "world"));
  const auto& groups = Field(json, "spawnDatas", path, "level");
  if (!groups.is_array()) Fail(path, "spawnDatas", "expected an array");
  for (size_t g = 0; g < groups.size(); ++g) {
    // The index goes into the place name, so a bad third enemy in the second group is reported as
    // "spawnDatas[1].enemyType[2]".
    const std::string where = "spawnDatas[" + std::to_string(g) + "]";
    const auto& group = groups[g];
    if (!group.is_object()) Fail(path, where, "expected an object");
    SpawnData data;
    const auto& kinds = Field(group, "enemyType", path, where);
    if (!kinds.is_array()) Fail(path, where + ".enemyType", "expected an array");
    for (size_t k = 0; k < kinds.size(); ++k)
      data.enemyType.push_back(static_cast<EnemyType>(ReadEnum(
          kinds[k], kEnemyTypeNames, path, where + ".enemyType[" + std::to_string(k) + "]")));
    data.spawnDelay = ReadSeconds(Field(group, "spawnDelay", path, where), path, where + ".spawnDelay");
    data.timeToNext = ReadSeconds(Field(group, "timeToNext", path, where), path, where + ".timeToNext");
    out.spawnDatas.push_back(std::move(data));
  }
  return out;
}

int CampaignSize() {
  // With assets 1, 2 and 4 present, the probe for 3 fails and the result is 2.
  int n = 0;
  while (n < kMaxCampaign && platform::Resources::Exists(LevelPath(n + 1))) ++n;
  return n;
}

int HighestLevelNumber() {
  constexpr std::string_view kPrefix = "Level ";
  int highest = 0;
  std::error_code ec;
  // With `ec`, a folder that cannot be opened gives an empty walk and the result stays 0. The walk
  // has no set order, hence the running maximum.
  for (const auto& entry : std::filesystem::directory_iterator(platform::Resources::Root() / "Level", ec)) {
    const std::string stem = entry.path().stem().string();
    if (stem.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    int n = 0;
    const char* first = stem.data() + kPrefix.size();
    const char* last = stem.data() + stem.size();
    const auto [end, err] = std::from_chars(first, last, n);
    // The whole rest of the stem must be a number: "Level 7" counts, "Level 7 old" stops at the
    // space and does not. Exists then confirms the plain spelling, so "Level 07" counts only if
    // "Level 7" is there too.
    if (err == std::errc() && end == last && n > highest && n <= kMaxCampaign &&
        platform::Resources::Exists(LevelPath(n)))
      highest = n;
  }
  return highest;
}

LoadedLevel ReadLevelData(int number) {
  if (number < 1) throw platform::ResourceError(LevelPath(number), "levels are numbered from 1", platform::ResourceError::Kind::BadPath);
  std::string path = LevelPath(number);
  // An asset that exists is read without a look at the rest of the campaign. With 1, 2 and 4
  // present, 4 plays, while 3 and 5 both fail naming "Level/Level 3".
  if (!platform::Resources::Exists(path)) {
    const int size = CampaignSize();
    const int highest = HighestLevelNumber();
    if (highest > size)
      throw platform::ResourceError(LevelPath(size + 1),
                                    "missing, but the campaign goes on to \"" + LevelPath(highest) +
                                        "\": levels are numbered from 1 without a gap",
                                    platform::ResourceError::Kind::NotFound);
    // The size test keeps an empty campaign away from a modulo by zero; the path then stays as
    // asked and goes to LoadJson. In a campaign of 5, number 12 plays (11 mod 5) + 1 = 2, and
    // number 10 plays 5.
    if (size > 0 && number > size) {
      // Past the last level the campaign starts over.
      path = LevelPath((number - 1) % size + 1);
      platform::Log::Info("Level " + std::to_string(number) + " is past the campaign's " +
                          std::to_string(size) + " levels; playing \"" + path + "\"");
    }
  }
  nlohmann::json json;
  try {
    json = platform::Resources::LoadJson(path);
  } catch (const platform::ResourceError&) {
    // Passed on unchanged, so that the handler below does not wrap it in a new error.
    throw;
  } catch (const std::exception& e) {
    throw platform::ResourceError(path, e.what());
  }
  return LoadedLevel{ParseLevelData(json, path), path};
}

std::optional<LoadedLevel> LoadLevelData(int number) {
  try {
    return ReadLevelData(number);
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("Level data not loaded: ") + e.what());
  }
  return std::nullopt;
}

}  // namespace tarnfell
