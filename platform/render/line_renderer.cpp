/*
 * Stores a line's points with bounds-checked access and converts them to world space on request.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace platform {

void LineRenderer::SetPositionCount(int count) {
  // A negative count empties the list.
  positions.resize(static_cast<size_t>(std::max(0, count)), Vec3(0, 0, 0));
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
  // An index out of range is ignored; the list doesn't grow.
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vec3(0, 0, 0);
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
  // Either way the caller gets a copy, without a closing point for loop.
  if (useWorldSpace) return positions;
  std::vector<Vec3> out;
  out.reserve(positions.size());
  for (const Vec3& p : positions) out.push_back(transform().TransformPoint(p));
  return out;
}

}  // namespace platform
