#pragma once
// Avoidance qualities in scene values: a field holds the quality's name,
// e.g. "Boat": {"avoidanceQuality": "Medium"}.

#include <string_view>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/resources/scene_values.h"

namespace platform {

// Sets `out` from the named field. A missing field, a value that is not
// text, or a name that is no quality is logged as an error naming the
// section and field (and, for a bad name, the names accepted); `out` is left
// as it was and the result is false.
bool ReadAvoidanceQuality(const SceneSection& section, std::string_view field, AvoidanceQuality& out);

}  // namespace platform
