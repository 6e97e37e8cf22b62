#pragma once
// Helpers shared by the tween service's files (private to platform/tween).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>

#include "platform/log/log.h"
#include "platform/math/math.h"
#include "platform/math/color.h"
#include "platform/tween/tween_system.h"

namespace platform::tween_detail {

// Ends within this of their due time count as due, as for delayed calls.
inline constexpr double kEpsilon = 1e-5;

// Runs game code; a throw is logged and reported as false.
template <class F>
bool Try(const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween ") + what + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("Tween ") + what + " failed: unknown error");
  }
  return false;
}

// The fraction of the current pass; a pass due to end within kEpsilon counts
// as ended, so that whole numbers of frames land on pass boundaries.
inline double PassFraction(double elapsed, float invDuration, double& whole) {
  const double passes = elapsed * invDuration;
  whole = std::floor(passes + kEpsilon * invDuration);
  return std::max(passes - whole, 0.0);
}

inline int ValueSize(TweenKind kind) {
  switch (kind) {
    case TweenKind::Position:
    case TweenKind::LocalPosition:
    case TweenKind::Rotation:
    case TweenKind::LocalRotation:
    case TweenKind::Scale: return 3;
    case TweenKind::GraphicColor:
    case TweenKind::MaterialColor: return 4;
    case TweenKind::Sequence:
    case TweenKind::Callback: return 0;
    default: return 1;
  }
}

inline void Store(float* out, const Vec3& v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
inline void Store(float* out, const Color& c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

}  // namespace platform::tween_detail
