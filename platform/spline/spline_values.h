#pragma once
// Splines in scene values: a field holds the control points as a list of
// [x, y, z], e.g. "AirPath1": {"points": [[0, 20, 80], [10, 25, 60], ...]}.

#include <memory>
#include <string_view>

#include "platform/resources/scene_values.h"
#include "platform/spline/spline.h"

namespace platform {

// The spline through the field's points, or nullptr when the field is
// missing, is not a list of points, or makes no curve; each is logged as an
// error naming the section and field.
std::shared_ptr<const Spline> ReadSpline(const SceneSection& section, std::string_view field,
                                         bool closed = false);

}  // namespace platform
