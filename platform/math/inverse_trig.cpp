#include <cmath>
#include <limits>

#include "platform/math/exact_ops.h"
#include "platform/math/functions.h"

namespace platform {
namespace {
using detail::Pair;

constexpr Pair kPio2{0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr Pair kPi{0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
// atan(k / 4) for k = 0..4, each as a pair.
constexpr Pair kAtanQuarter[5] = {{0.0, 0.0},
                                  {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
                                  {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
                                  {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
                                  {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55}};

// a - b for pairs, to about 2^-100.
Pair Sub(const Pair& a, const Pair& b) {
  const Pair s = detail::TwoSum(a.hi, -b.hi);
  return detail::FastTwoSum(s.hi, s.lo + (a.lo - b.lo));
}

// atan(n / d) for 0 <= n <= d, d > 0, both of moderate size, as a pair.
// atan(n/d) = atan(c) + atan(t) with t = (n - c d) / (d + c n) and c the
// nearest quarter, so that |t| <= 1/8, where a short series holds.
Pair AtanCore(double n, double d) {
  const int k = static_cast<int>(n / d * 4 + 0.5);
  const double c = k * 0.25;
  // Numerator and denominator as pairs: c d and c n are exact but for c = 3/4.
  const Pair cd = detail::TwoProduct(c, d), cn = detail::TwoProduct(c, n);
  const double numHi = n - cd.hi;  // exact: n and c d are within a factor of two
  const double numLo = -cd.lo;
  const Pair den = detail::TwoSum(d, cn.hi);
  const double denLo = den.lo + cn.lo;
  // Pair division: the remainder of the first quotient gives the second.
  const double th = numHi / den.hi;
  const Pair p = detail::TwoProduct(th, den.hi);
  const double tl = ((numHi - p.hi) - p.lo + numLo - th * denLo) / den.hi;
  const double z = th * th;
  const double s = -0x1.5555555555555p-2 +
                   z * (0x1.999999999999ap-3 +
                        z * (-0x1.2492492492492p-3 +
                             z * (0x1.c71c71c71c71cp-4 +
                                  z * (-0x1.745d1745d1746p-4 +
                                       z * (0x1.3b13b13b13b14p-4 +
                                            z * (-0x1.1111111111111p-4 +
                                                 z * (0x1.e1e1e1e1e1e1ep-5 + z * -0x1.af286bca1af28p-5)))))));
  const Pair base = kAtanQuarter[k];
  const Pair sum = detail::TwoSum(base.hi, th);
  return detail::FastTwoSum(sum.hi, sum.lo + (base.lo + tl * (1 - z) + th * z * s));
}

}  // namespace

double Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
  const double ay = std::abs(y), ax = std::abs(x);
  const bool left = std::signbit(x);
  double a;
  if (ay == 0) {
    a = left ? kPi.hi : 0.0;
  } else if (ax == 0) {
    a = kPio2.hi;
  } else if (std::isinf(ay) || std::isinf(ax)) {
    if (std::isinf(ay) && std::isinf(ax)) {
      a = left ? 3 * kPio2.hi * 0.5 + kPio2.lo : kPio2.hi * 0.5;
    } else if (std::isinf(ay)) {
      a = kPio2.hi;
    } else {
      a = left ? kPi.hi : 0.0;
    }
  } else {
    // Scaled by a power of two, so that no product below under- or
    // overflows; one product each, which rounds alike everywhere (the
    // smaller may lose bits or vanish, where the answer is 0 or pi/2 anyway).
    double n = ay, d = ax;
    const double big = ay > ax ? ay : ax;
    if (big > 0x1p500) {
      n = ay * 0x1p-600;
      d = ax * 0x1p-600;
    } else if (big < 0x1p-500) {
      n = ay * 0x1p600;
      d = ax * 0x1p600;
    }
    const bool swapped = n > d;
    Pair r = swapped ? Sub(kPio2, AtanCore(d, n)) : AtanCore(n, d);
    if (left) r = Sub(kPi, r);
    a = r.hi + r.lo;
  }
  return std::signbit(y) ? -a : a;
}

double Atan(double x) { return Atan2(x, 1.0); }

double Asin(double x) {
  if (!(std::abs(x) <= 1)) return std::numeric_limits<double>::quiet_NaN();
  // (1 - x)(1 + x) keeps the bits that 1 - x*x loses near |x| = 1.
  return Atan2(x, std::sqrt((1 - x) * (1 + x)));
}

double Acos(double x) {
  if (!(std::abs(x) <= 1)) return std::numeric_limits<double>::quiet_NaN();
  return Atan2(std::sqrt((1 - x) * (1 + x)), x);
}

namespace {

// atan2 for finite y and x of float range, to about 2^-50: plain double
// steps where the double forms carry pairs, as a float needs far less.
float AtanOfFloats(double y, double x) {
  const double ay = std::abs(y), ax = std::abs(x);
  double a;
  if (ay == 0) {
    a = std::signbit(x) ? kPi.hi : 0.0;
  } else if (ax == 0) {
    a = kPio2.hi;
  } else {
    const bool swapped = ay > ax;
    const double n = swapped ? ax : ay, d = swapped ? ay : ax;
    // The nearest quarter to n / d, by products rather than a division.
    const int k = (n > 0.125 * d) + (n > 0.375 * d) + (n > 0.625 * d) + (n > 0.875 * d);
    const double c = k * 0.25;
    const double t = (n - c * d) / (d + c * n);
    const double z = t * t;
    const double s = -0x1.5555555555555p-2 +
                     z * (0x1.999999999999ap-3 +
                          z * (-0x1.2492492492492p-3 +
                               z * (0x1.c71c71c71c71cp-4 + z * (-0x1.745d1745d1746p-4 + z * 0x1.3b13b13b13b14p-4))));
    a = kAtanQuarter[k].hi + (t + t * z * s);
    if (swapped) a = kPio2.hi - a;
    if (std::signbit(x)) a = kPi.hi - a;
  }
  return static_cast<float>(std::signbit(y) ? -a : a);
}

}  // namespace

float Atan2(float y, float x) {
  if (!std::isfinite(y) || !std::isfinite(x)) return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x)));
  return AtanOfFloats(y, x);
}

float Atan(float x) { return std::isfinite(x) ? AtanOfFloats(x, 1.0) : static_cast<float>(Atan(static_cast<double>(x))); }

// A float's (1 - x)(1 + x) is exact in double.
float Asin(float x) {
  if (!(std::abs(x) <= 1)) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  return AtanOfFloats(d, std::sqrt((1 - d) * (1 + d)));
}

float Acos(float x) {
  if (!(std::abs(x) <= 1)) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  return AtanOfFloats(std::sqrt((1 - d) * (1 + d)), d);
}

}  // namespace platform
