/*
 * Reads a gun's JSON asset into a GunData and refuses content that could not work in play. Load
 * takes each value through Field, which checks presence and type, then Require checks the ranges,
 * and the first failure throws. LoadForId catches those errors, logs them and falls back to the
 * AR, so its callers handle a null result rather than an exception from loading.
 */
#include "game/progression/gun_data.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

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
  // Strictly: 2.5 is no ammunition count, and 5e9 no 32-bit one.
  bool fits = false;
  // The kind is tested before the value is read, because get on a string would throw the JSON
  // library's own error, without the asset's path. A number too large for a float fails the finite
  // test.
  if constexpr (std::is_same_v<T, int32_t>)
    fits = it->is_number_integer() && it->get<int64_t>() >= INT32_MIN && it->get<int64_t>() <= INT32_MAX;
  else if constexpr (std::is_same_v<T, float>)
    fits = it->is_number() && std::isfinite(it->get<float>());
  else
    fits = it->is_string();
  if (!fits)
    throw ResourceError(std::string(path), std::string("field \"") + name + "\" has the wrong kind of value: " + it->dump(),
                        ResourceError::Kind::WrongShape);
  return it->get<T>();
}

// Call it only for a field that Field has already read: the message quotes the value through at(),
// which throws its own error when the name is absent.
void Require(bool ok, const char* name, const char* rule, const nlohmann::json& j, std::string_view path) {
  if (ok) return;
  throw ResourceError(std::string(path), std::string("field \"") + name + "\" " + rule + ", not " + j.at(name).dump(),
                      ResourceError::Kind::WrongShape);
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
  data->gun = *gun;
  data->ammunation = Field<int32_t>(j, "ammunation", path);
  data->damage = Field<int32_t>(j, "damage", path);
  data->rate = Field<float>(j, "rate", path);
  data->shootTimeMult = Field<float>(j, "shootTimeMult", path);
  data->reloadSpeed = Field<float>(j, "reloadSpeed", path);
  // A gun that cannot hurt, fire or hold a round is broken content, not a choice.
  Require(data->damage > 0, "damage", "must be more than 0", j, path);
  Require(std::isfinite(data->rate) && data->rate > 0, "rate", "must be more than 0", j, path);
  Require(data->ammunation >= 1, "ammunation", "must be at least 1", j, path);
  // Zero is allowed and makes Rate levels change nothing; a negative value would make each level
  // raise the figure.
  Require(std::isfinite(data->shootTimeMult) && data->shootTimeMult >= 0, "shootTimeMult", "must be 0 or more", j, path);
  Require(std::isfinite(data->reloadSpeed) && data->reloadSpeed >= 0, "reloadSpeed", "must be 0 or more", j, path);
  const auto sprite = Field<std::string>(j, "gunSprite", path);
  // The sprite's error is rethrown as a ResourceError, so that it names the gun's asset and field
  // like the other failures here.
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
  // An AR that has just failed is not tried again. An id that names no gun leaves `gun` empty,
  // which does not equal Gun::AR, so it goes on to the load below.
  if (gun == Gun::AR) return nullptr;
  try {
    return Load(Path(Gun::AR));
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("gun data: ") + e.what());
    return nullptr;
  }
}

}  // namespace tarnfell
