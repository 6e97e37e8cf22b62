#pragma once
// Error-free transformations from + - x / alone (no fused multiply-add),
// so that a pair hi + lo carries twice a double's precision on any IEEE-754
// machine. Internal to platform/math.

#include <bit>
#include <cstdint>

namespace platform::detail {

struct Pair {
  double hi, lo;
};

// a + b exactly, whatever their magnitudes.
inline Pair TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a + b exactly when |a| >= |b| (or a is zero).
inline Pair FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// Halves of 26 bits each; exact for |a| below 2^996.
inline Pair Split(double a) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double hi = c - (c - a);
  return {hi, a - hi};
}

// a * b exactly (for |a|, |b| below 2^996 and a product that does not underflow).
inline Pair TwoProduct(double a, double b) {
  const double p = a * b;
  const Pair x = Split(a), y = Split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// x rounded to the nearest integer, ties to even, for |x| < 2^51: adding
// and taking away 1.5 * 2^52 drops the fraction in the default rounding,
// without nearbyint's call and its saving of the floating-point state.
inline double RoundToInteger(double x) {
  constexpr double kShift = 0x1.8p52;
  return (x + kShift) - kShift;
}

// 2^n as a double, for n in [-1022, 1023].
inline double Pow2(int n) { return std::bit_cast<double>(static_cast<uint64_t>(n + 1023) << 52); }

// y * 2^n with one rounding at most, for y in [0.5, 4) and n in [-1100, 1100].
inline double Scale(double y, int n) {
  if (n > 1023) return y * Pow2(1023) * Pow2(n - 1023);
  // Brought to a normal number first, so that only the last product rounds.
  if (n < -1022) return y * Pow2(n + 1000) * Pow2(-1000);
  return y * Pow2(n);
}

}  // namespace platform::detail
