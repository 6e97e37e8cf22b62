/*
 * Computes easing curves and converts between Ease values and their names. EaseValue settles both
 * ends of the range first, so the formulas in its switch see only progress strictly between 0 and
 * 1. The power and bounce families share helpers, and most two-sided curves rescale each half to a
 * full curve at half height. One name table, indexed by the enum's value, serves both printing and
 * parsing.
 */
#include "platform/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>

#include "platform/math/functions.h"

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Sets the overshoot of the Back curves: with this value InBack dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;

// Entries must stand in the enum's order, since the index is cast to and from Ease. The size is
// taken from Shake, which must therefore stay the last enumerator.
constexpr std::array<std::string_view, static_cast<size_t>(Ease::Shake) + 1> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",
    "InOutQuad", "InCubic",    "OutCubic",    "InOutCubic",   "InQuart",   "OutQuart",
    "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",   "InExpo",    "OutExpo",
    "InOutExpo", "InCirc",     "OutCirc",     "InOutCirc",    "InBack",    "OutBack",
    "InOutBack", "InElastic",  "OutElastic",  "InOutElastic", "InBounce",  "OutBounce",
    "InOutBounce", "Shake",
};

float Pow(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}
float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1 - Pow(1 - t, n); }
// The factor 2^(n-1) makes the halves meet at 0.5. For n = 3 and t = 0.5, the first formula gives
// 4 * 0.125 = 0.5 and the second 1 - 1/2 = 0.5.
float InOutPow(float t, int n) {
  return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}

// Four parabolas of equal steepness, each shifted to its own lowest point. Since n is d squared,
// they join at exactly 1: at t = 2/d the second gives 0.25 + 0.75, and the third starts from the
// same height.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Folds ASCII letters only, so the result does not depend on the locale.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - Cos(t * kPi / 2);
    case Ease::OutSine: return Sin(t * kPi / 2);
    case Ease::InOutSine: return (1 - Cos(kPi * t)) / 2;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    // The exponential curves are shifted so that they meet 0 and 1 exactly.
    case Ease::InExpo: return (Exp2(10 * t - 10) - 0x1p-10f) / (1 - 0x1p-10f);
    case Ease::OutExpo: return (1 - Exp2(-10 * t)) / (1 - 0x1p-10f);
    case Ease::InOutExpo:
      // Each half runs a whole curve at double speed and half height. At t = 0.75, OutExpo is
      // taken at 0.5, about 0.970, giving 0.5 + 0.485 = 0.985.
      return t < 0.5f ? EaseValue(Ease::InExpo, 2 * t) / 2
                      : 0.5f + EaseValue(Ease::OutExpo, 2 * t - 1) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height, which would halve the overshoot too; the larger
      // constant keeps it near 0.1.
      constexpr float c = kBack * 1.525f;
      return t < 0.5f ? (4 * t * t * ((c + 1) * 2 * t - c)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (2 * t - 2) + c) + 2) / 2;
    }
    case Ease::InElastic:
      // The phase puts the sine at -1 when t = 1, so the curve arrives at 1 as its swing is
      // widest. OutElastic is the same curve mirrored in both time and value.
      return -Exp2(10 * t - 10) * Sin((10 * t - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      return Exp2(-10 * t) * Sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      // At t = 0.5 the sine is -1, so both branches give 0.5 and the halves join.
      const float s = Sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
      return t < 0.5f ? -(Exp2(20 * t - 10) * s) / 2 : Exp2(-20 * t + 10) * s / 2 + 1;
    }
    // The falling bounce is OutBounce mirrored in both time and value.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::Shake:
      // Three swings about the end value, shrinking linearly to nothing.
      return 1 - (1 - t) * Cos(6 * kPi * t);
  }
  // Reached only by a value outside the enum, which moves linearly.
  return t;
}

std::string_view EaseName(Ease ease) {
  const auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : "Unknown";
}

bool TryParseEase(std::string_view name, Ease& out) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (SameIgnoringCase(name, kNames[i])) {
      // The index is the enum's value: "InQuad" is found at 4, which is Ease::InQuad.
      out = static_cast<Ease>(i);
      return true;
    }
  return false;
}

Ease ParseEase(std::string_view name) {
  // Left unset on purpose: it is read only after TryParseEase has filled it.
  Ease e;
  if (TryParseEase(name, e)) return e;
  std::string known;
  for (std::string_view n : kNames) {
    if (!known.empty()) known += ", ";
    known += n;
  }
  throw EaseNameError("unknown easing \"" + std::string(name) + "\"; expected one of " + known);
}

}  // namespace platform
