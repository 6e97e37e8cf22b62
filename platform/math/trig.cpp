#include <cmath>
#include <limits>

#include "platform/math/exact_ops.h"
#include "platform/math/functions.h"

namespace platform {
namespace {
using detail::Pair;

// pi/2 in four parts of 28 bits (the last rounded), so that n * part is
// exact for every n below 2^25.
constexpr double kPio2[4] = {0x1.921fb54p+0, 0x1.10b461p-30, 0x1.a62633p-58, 0x1.45c06e0e68948p-86};
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// Below this, the reduction keeps every bit; above it the result stays the
// same on every machine but loses accuracy.
constexpr double kExactReduction = 0x1p25;

// x = n * pi/2 + r, with r as a pair in [-pi/4, pi/4] (a little more when
// the rounding of n moves it).
struct Reduced {
  int quadrant;  // n mod 4
  Pair r;
};

Reduced Reduce(double x) {
  if (std::abs(x) <= 0x1.921fb54442d18p-1) return {0, {x, 0.0}};
  const double fn = detail::RoundToInteger(x * kTwoOverPi);
  if (std::abs(fn) >= kExactReduction) {
    // Whole turns of the double nearest 2 pi go first (fmod is exact); the
    // error of that double grows with the number of turns.
    return Reduce(std::fmod(x, 0x1.921fb54442d18p+2));
  }
  // The first difference is exact (the two are within a factor of two).
  double hi = x - fn * kPio2[0];
  double lo = 0;
  for (int i = 1; i < 3; ++i) {
    const Pair s = detail::TwoSum(hi, -(fn * kPio2[i]));
    hi = s.hi;
    lo += s.lo;
  }
  lo -= fn * kPio2[3];
  const Pair r = detail::FastTwoSum(hi, lo);
  return {static_cast<int>(static_cast<long long>(fn) & 3), r};
}

// Taylor terms, which at |r| <= pi/4 leave less than 2^-60 behind.
Pair SinKernel(const Pair& r) {
  const double z = r.hi * r.hi;
  const double p = -0x1.5555555555555p-3 +
                   z * (0x1.1111111111111p-7 +
                        z * (-0x1.a01a01a01a01ap-13 +
                             z * (0x1.71de3a556c734p-19 +
                                  z * (-0x1.ae64567f544e4p-26 +
                                       z * (0x1.6124613a86d09p-33 +
                                            z * (-0x1.ae7f3e733b81fp-41 + z * 0x1.952c77030ad4ap-49))))));
  // sin(hi + lo) = sin(hi) + lo * cos(hi), to the precision lo needs.
  return detail::FastTwoSum(r.hi, r.hi * z * p + r.lo * (1 - 0.5 * z));
}

Pair CosKernel(const Pair& r) {
  const double z = r.hi * r.hi;
  const double q = 0x1.5555555555555p-5 +
                   z * (-0x1.6c16c16c16c17p-10 +
                        z * (0x1.a01a01a01a01ap-16 +
                             z * (-0x1.27e4fb7789f5cp-22 +
                                  z * (0x1.1eed8eff8d898p-29 + z * (-0x1.93974a8c07c9dp-37 + z * 0x1.ae7f3e733b81fp-45)))));
  const double hz = 0.5 * z;
  const double w = 1 - hz;
  // (1 - w) - hz gives back what rounding 1 - hz lost.
  return detail::FastTwoSum(w, ((1 - w) - hz) + (z * z * q - r.hi * r.lo));
}

double Sum(const Pair& p) { return p.hi + p.lo; }

// a / b for pairs, rounded once at the end.
double Divide(const Pair& a, const Pair& b) {
  const double q = a.hi / b.hi;
  const Pair p = detail::TwoProduct(q, b.hi);
  return q + ((a.hi - p.hi) - p.lo + a.lo - q * b.lo) / b.hi;
}

}  // namespace

double Sin(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (std::abs(x) < 0x1p-27) return x;  // also keeps the sign of zero
  const Reduced k = Reduce(x);
  switch (k.quadrant) {
    case 0: return Sum(SinKernel(k.r));
    case 1: return Sum(CosKernel(k.r));
    case 2: return -Sum(SinKernel(k.r));
    default: return -Sum(CosKernel(k.r));
  }
}

double Cos(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  const Reduced k = Reduce(x);
  switch (k.quadrant) {
    case 0: return Sum(CosKernel(k.r));
    case 1: return -Sum(SinKernel(k.r));
    case 2: return -Sum(CosKernel(k.r));
    default: return Sum(SinKernel(k.r));
  }
}

double Tan(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (std::abs(x) < 0x1p-27) return x;
  const Reduced k = Reduce(x);
  const Pair s = SinKernel(k.r), c = CosKernel(k.r);
  return (k.quadrant & 1) ? -Divide(c, s) : Divide(s, c);
}

namespace {

// For floats, plain double steps to about 2^-45, which a float's rounding
// needs; the double forms' pairs would cost twice as much.
constexpr double kPio2Head = 0x1.921fb544p+0;  // 33 bits: n * head is exact for n < 2^20
constexpr double kPio2Tail = 0x1.0b4611a626331p-34;
constexpr double kFloatReduction = 0x1p20;

double SinOfFloat(double r) {
  const double z = r * r;
  return r + r * z *
                 (-0x1.5555555555555p-3 +
                  z * (0x1.1111111111111p-7 +
                       z * (-0x1.a01a01a01a01ap-13 +
                            z * (0x1.71de3a556c734p-19 + z * (-0x1.ae64567f544e4p-26 + z * 0x1.6124613a86d09p-33)))));
}

double CosOfFloat(double r) {
  const double z = r * r;
  return 1 - 0.5 * z +
         z * z *
             (0x1.5555555555555p-5 +
              z * (-0x1.6c16c16c16c17p-10 +
                   z * (0x1.a01a01a01a01ap-16 + z * (-0x1.27e4fb7789f5cp-22 + z * 0x1.1eed8eff8d898p-29))));
}

// x = n pi/2 + r for |x| < 2^20: the first difference is exact.
int ReduceFloat(double x, double& r) {
  const double fn = detail::RoundToInteger(x * kTwoOverPi);
  r = (x - fn * kPio2Head) - fn * kPio2Tail;
  return static_cast<int>(fn) & 3;
}

}  // namespace

float Sin(float x) {
  const double d = x;
  if (!(std::abs(d) < kFloatReduction)) return static_cast<float>(Sin(d));  // also inf and NaN
  if (d == 0) return x;
  double r;
  switch (ReduceFloat(d, r)) {
    case 0: return static_cast<float>(SinOfFloat(r));
    case 1: return static_cast<float>(CosOfFloat(r));
    case 2: return static_cast<float>(-SinOfFloat(r));
    default: return static_cast<float>(-CosOfFloat(r));
  }
}

float Cos(float x) {
  const double d = x;
  if (!(std::abs(d) < kFloatReduction)) return static_cast<float>(Cos(d));
  double r;
  switch (ReduceFloat(d, r)) {
    case 0: return static_cast<float>(CosOfFloat(r));
    case 1: return static_cast<float>(-SinOfFloat(r));
    case 2: return static_cast<float>(-CosOfFloat(r));
    default: return static_cast<float>(SinOfFloat(r));
  }
}

float Tan(float x) {
  const double d = x;
  if (!(std::abs(d) < kFloatReduction)) return static_cast<float>(Tan(d));
  if (d == 0) return x;
  double r;
  const int q = ReduceFloat(d, r);
  const double s = SinOfFloat(r), c = CosOfFloat(r);
  return static_cast<float>((q & 1) ? -c / s : s / c);
}

}  // namespace platform
