/*
 * Builds a GunData from a JSON asset. Load reads the fields one by one through Field, which turns
 * a missing or mistyped one into a ResourceError, so a caller gets a complete object or an
 * exception. LoadForId wraps Load for stored ids: it catches and logs failures, then falls back to
 * the AR.
 */
#include "game/progression/gun_data.h"

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/resources/resources.h"

namespace tarnfell {
namespace {

using platform::ResourceError;

template <class T>
T Field(const nlohmann::json& j, const char* name, std::string_view path) {
  const auto it = j.find(name);
  if (it == j.end())
    throw ResourceError(std::string(path), std::string("missing field \"") + name + "\"",
                        ResourceError::Kind::WrongShape);
  try {
    return it->get<T>();
  } catch (const nlohmann::json::exception&) {
    // The library's own exception knows neither the asset nor the field, so it is replaced by one
    // that names both and dumps the value found.
    throw ResourceError(std::string(path), std::string("field \"") + name + "\" has the wrong kind of value: " + it->dump(),
                        ResourceError::Kind::WrongShape);
  }
}

}  // namespace

std::string GunData::Path(Gun gun) { return "Gun/" + std::string(GunName(gun)); }

std::shared_ptr<const GunData> GunData::Load(std::string_view path) {
  const nlohmann::json j = platform::Resources::LoadJson(path);
  if (!j.is_object()) throw ResourceError(std::string(path), "not an object", ResourceError::Kind::WrongShape);
  auto data = std::make_shared<GunData>();
  const auto name = Field<std::string>(j, "gun", path);
  const auto gun = GunFromName(name);
  if (!gun) throw ResourceError(std::string(path), "field \"gun\" names no gun: \"" + name + "\"", ResourceError::Kind::WrongShape);
  // The gun comes from the asset's own field and not from the path; this is the value
  // GunDisplayManger stores when the gun is equipped.
  data->gun = *gun;
  data->ammunation = Field<int32_t>(j, "ammunation", path);
  data->damage = Field<int32_t>(j, "damage", path);
  data->rate = Field<float>(j, "rate", path);
  data->shootTimeMult = Field<float>(j, "shootTimeMult", path);
  data->reloadSpeed = Field<float>(j, "reloadSpeed", path);
  const auto sprite = Field<std::string>(j, "gunSprite", path);
  // A sprite failure is rethrown as a ResourceError, so that it reports like any other bad field.
  try {
    data->gunSprite = platform::Sprites::Load(sprite);
  } catch (const platform::SpriteError& e) {
    throw ResourceError(std::string(path), std::string("field \"gunSprite\": ") + e.what(), ResourceError::Kind::WrongShape);
  }
  return data;
}

std::shared_ptr<const GunData> GunData::LoadForId(int gunId) {
  const auto gun = GunFromId(gunId);
  if (gun) {
    try {
      return Load(Path(*gun));
    } catch (const std::exception& e) {
      platform::Log::Error(std::string("gun data: ") + e.what() + "; using the AR's");
    }
  } else {
    platform::Log::Error("gun data: the stored gun " + std::to_string(gunId) + " names no gun; using the AR's");
  }
  // Reached only after a failure. If the AR was the gun that failed, a second try would repeat it,
  // so nothing is returned. An id of 7 leaves `gun` empty, which does not equal AR, and goes on to
  // the fallback.
  if (gun == Gun::AR) return nullptr;
  try {
    return Load(Path(Gun::AR));
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("gun data: ") + e.what());
    return nullptr;
  }
}

}  // namespace tarnfell
