#pragma once
// Easings in scene values: a field holds the curve's name, e.g.
// "Vehicle": {"easeMove": "InOutSine"}.

#include <string_view>

#include "platform/resources/scene_values.h"
#include "platform/tween/ease.h"

namespace platform {

// Sets `out` from the named field. A missing field, a value that is not
// text, or a name that is no easing is logged as an error naming the section
// and field (and, for a bad name, the names accepted); `out` is left as it
// was and the result is false.
bool ReadEase(const SceneSection& section, std::string_view field, Ease& out);

}  // namespace platform
