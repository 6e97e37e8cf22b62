#pragma once
// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps
// to the share of the way its value has moved. Every curve starts at 0 and
// ends at 1; Back, Elastic and Shake overshoot in between.
//
// Data files name a curve by its enum name ("InOutSine"); ParseEase reads
// that name.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  // Swings back and forth about the straight path, dying away by the end:
  // a wiggle (rotate a button a few degrees with it, ping-pong once).
  Shake,
};

// The curve a tween gets unless it is given one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The curve's value at progress t; t is clamped to [0, 1].
float EaseValue(Ease ease, float t);

// "InOutSine" for Ease::InOutSine.
std::string_view EaseName(Ease ease);

// An easing name that names no curve.
class EaseNameError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The curve named `name` (its enum name; letter case is ignored). Throws
// EaseNameError naming the text and the accepted names.
Ease ParseEase(std::string_view name);
// As ParseEase, without throwing: false (and `out` untouched) when unknown.
bool TryParseEase(std::string_view name, Ease& out);

}  // namespace platform
