/*
 * Turns a small JSON asset into a shared, immutable Sound, or throws an error carrying the path.
 */
#include "game/hud/sound.h"

#include <nlohmann/json.hpp>

#include "platform/resources/resources.h"

namespace tarnfell {

std::shared_ptr<const Sound> Sound::Load(std::string_view path) {
  using platform::ResourceError;
  const nlohmann::json j = platform::Resources::LoadJson(path);
  // A root that is not an object yields the end iterator, so one test covers both that and an
  // absent field.
  const auto it = j.is_object() ? j.find("clip") : j.end();
  if (it == j.end() || !it->is_string())
    throw ResourceError(std::string(path), "needs a field \"clip\" naming a clip", ResourceError::Kind::WrongShape);
  auto clip = platform::Clips::ByName(it->get<std::string>());
  if (!clip) throw ResourceError(std::string(path), "no clip named " + it->dump(), ResourceError::Kind::WrongShape);
  return std::make_shared<const Sound>(std::move(clip));
}

}  // namespace tarnfell
