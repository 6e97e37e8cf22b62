/*
 * Resolves a sound asset's JSON to a clip and records which asset the clip came from, so NameOf
 * can map a clip back to its asset name. The record is shared by the whole program, and a failed
 * load adds nothing to it.
 */
#include "game/hud/sound.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/resources/resources.h"

namespace tarnfell {
namespace {

// Clip id to the asset's name; every clip is made once and named by one file.
std::map<uint64_t, std::string>& Names() {
  static std::map<uint64_t, std::string> names;
  return names;
}

}  // namespace

std::string Sound::NameOf(const platform::AudioClip& clip) {
  const auto it = Names().find(clip.id());
  return it != Names().end() ? it->second : clip.name();
}

std::shared_ptr<const Sound> Sound::Load(std::string_view path) {
  using platform::ResourceError;
  const nlohmann::json j = platform::Resources::LoadJson(path);
  // A document that is not an object yields end() as well, so one check covers both cases.
  const auto it = j.is_object() ? j.find("clip") : j.end();
  if (it == j.end() || !it->is_string())
    throw ResourceError(std::string(path), "needs a field \"clip\" naming a clip", ResourceError::Kind::WrongShape);
  auto clip = platform::Clips::ByName(it->get<std::string>());
  if (!clip) throw ResourceError(std::string(path), "no clip named " + it->dump(), ResourceError::Kind::WrongShape);
  const size_t slash = path.rfind('/');
  // "Sound/Explosion" is recorded as "Explosion"; a second asset naming the same clip replaces the
  // first.
  Names()[clip->id()] = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  return std::make_shared<const Sound>(std::move(clip));
}

}  // namespace tarnfell
