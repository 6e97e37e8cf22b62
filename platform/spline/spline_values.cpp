/*
 * Builds a shared curve from the points in a scene field, turning a SplineError into a logged
 * message and a null result; other exceptions pass through.
 */
#include "platform/spline/spline_values.h"

#include <string>
#include <vector>

namespace platform {

std::shared_ptr<const Spline> ReadSpline(const SceneSection& section, std::string_view field,
                                         bool closed) {
  std::vector<Vec3> points;
  if (!section.Read(field, points)) return nullptr;
  try {
    return std::make_shared<const Spline>(std::move(points), closed);
  } catch (const SplineError& e) {
    scene_values_detail::LogBad(section.Where(field), e.what());
    return nullptr;
  }
}

}  // namespace platform
