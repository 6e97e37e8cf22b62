// The elementary functions the simulation uses must give the very same bits
// in every build (gcc and glibc natively, clang and another libc in the
// browser): bit-exact fixed vectors, accuracy against long double over
// ranges, and the edge values C's functions define. No platform code here,
// so that this file runs as it is in every build.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/math/functions.h"

namespace tests {
namespace {

using namespace platform;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kInfF = std::numeric_limits<float>::infinity();
// As a wanted value this stands for any NaN, because SameBits looks at neither its sign nor its
// payload.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Same bits, so that -0 differs from +0 and any NaN equals any NaN.
bool SameBits(double a, double b) {
  // NaNs are matched first, since two of them can differ in sign or payload bits. Everything else
  // must agree in all 64 bits, which tells -0 from +0 where == would not.
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}
// Float results are compared in their own 32 bits.
bool SameBits(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// Outputs taken once from this code and checked within 0.7 ulp of a
// 200-bit reference; a build that rounds any step differently moves them.
TEST(MathFunctions, GiveTheCommittedBitsForFixedInputs) {
  // Inputs and results are hex literals, so each names one exact double and no decimal conversion
  // can shift it. An example is Sin of 0x1.921fb54442d18p+1, the double nearest pi: the wanted
  // value is not 0 but about 0x1.1a6p-53, the distance from that double to the true pi, which is
  // lost if the reduction uses pi only to double precision.
  struct Unary {
    const char* name;
    // The functions are overloaded for float and double; the type of this pointer picks the double
    // form.
    double (*f)(double);
    double x, want;
  } unary[] = {
      {"Sin", Sin, 0x1p-30, 0x1p-30},
      {"Cos", Cos, 0x1p-30, 0x1p+0},
      {"Tan", Tan, 0x1p-30, 0x1p-30},
      {"Sin", Sin, 0x1p-1, 0x1.eaee8744b05fp-2},
      {"Cos", Cos, 0x1p-1, 0x1.c1528065b7d5p-1},
      {"Tan", Tan, 0x1p-1, 0x1.17b4f5bf3474ap-1},
      {"Sin", Sin, 0x1p+0, 0x1.aed548f090ceep-1},
      {"Cos", Cos, 0x1p+0, 0x1.14a280fb5068cp-1},
      {"Tan", Tan, 0x1p+0, 0x1.8eb245cbee3a6p+0},
      {"Sin", Sin, -0x1p+1, -0x1.d18f6ead1b446p-1},
      {"Cos", Cos, -0x1p+1, -0x1.aa22657537205p-2},
      {"Tan", Tan, -0x1p+1, 0x1.17af62e0950f8p+1},
      {"Sin", Sin, 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53},
      {"Cos", Cos, 0x1.921fb54442d18p+1, -0x1p+0},
      {"Tan", Tan, 0x1.921fb54442d18p+1, -0x1.1a62633145c07p-53},
      {"Sin", Sin, 0x1.4p+3, -0x1.1689ef5f34f52p-1},
      {"Cos", Cos, 0x1.4p+3, -0x1.ad9ac890c6b1fp-1},
      {"Tan", Tan, 0x1.4p+3, 0x1.4bf5f34be3782p-1},
      {"Sin", Sin, -0x1.91p+6, 0x1.1bf00980dc35cp-2},
      {"Cos", Cos, -0x1.91p+6, 0x1.ebec72ba6b0ecp-1},
      {"Tan", Tan, -0x1.91p+6, 0x1.278694556d18fp-2},
      {"Sin", Sin, 0x1.81cd6c8b43958p+13, -0x1.687d5890974a5p-1},
      {"Cos", Cos, 0x1.81cd6c8b43958p+13, 0x1.6b94c3bbe24b8p-1},
      {"Tan", Tan, 0x1.81cd6c8b43958p+13, -0x1.fba5836323a4ep-1},
      {"Sin", Sin, 0x1.312dp+23, 0x1.aea414a8a3352p-2},
      {"Cos", Cos, 0x1.312dp+23, -0x1.d085be7a8f4a1p-1},
      {"Tan", Tan, 0x1.312dp+23, -0x1.daa7d34937ac4p-2},
      {"Sin", Sin, 0x1.921fb54442d18p-1, 0x1.6a09e667f3bccp-1},
      {"Cos", Cos, 0x1.921fb54442d18p-1, 0x1.6a09e667f3bcdp-1},
      {"Tan", Tan, 0x1.921fb54442d18p-1, 0x1p+0},
      {"Asin", Asin, -0x1p+0, -0x1.921fb54442d18p+0},
      {"Acos", Acos, -0x1p+0, 0x1.921fb54442d18p+1},
      {"Asin", Asin, -0x1.8p-1, -0x1.b235315c680dcp-1},
      {"Acos", Acos, -0x1.8p-1, 0x1.359d26f93b6c3p+1},
      {"Asin", Asin, -0x1.3333333333333p-2, -0x1.380159e14f6fep-2},
      {"Acos", Acos, -0x1.3333333333333p-2, 0x1.e0200bbc96ad8p+0},
      {"Asin", Asin, 0x1p-20, 0x1.00000000002abp-20},
      {"Acos", Acos, 0x1p-20, 0x1.921fa54442d18p+0},
      {"Asin", Asin, 0x1.999999999999ap-4, 0x1.9a49276037884p-4},
      {"Acos", Acos, 0x1.999999999999ap-4, 0x1.787b22ce3f59p+0},
      {"Asin", Asin, 0x1p-1, 0x1.0c152382d7366p-1},
      {"Acos", Acos, 0x1p-1, 0x1.0c152382d7365p+0},
      {"Asin", Asin, 0x1.ccccccccccccdp-1, 0x1.1ea93705fa172p+0},
      {"Acos", Acos, 0x1.ccccccccccccdp-1, 0x1.cdd9f8f922e98p-2},
      {"Asin", Asin, 0x1.ffffde7210be9p-1, 0x1.91c306b2c13adp+0},
      {"Acos", Acos, 0x1.ffffde7210be9p-1, 0x1.72ba46065af16p-10},
      {"Atan", Atan, -0x1.2a05f2p+33, -0x1.921fb543d4dep+0},
      {"Atan", Atan, -0x1.8p+1, -0x1.3fc176b7a856p+0},
      {"Atan", Atan, -0x1p+0, -0x1.921fb54442d18p-1},
      {"Atan", Atan, -0x1.999999999999ap-3, -0x1.94441f8f7260cp-3},
      {"Atan", Atan, 0x1p-40, 0x1p-40},
      {"Atan", Atan, 0x1p-3, 0x1.fd5ba9aac2f6ep-4},
      {"Atan", Atan, 0x1.3333333333333p-1, 0x1.14b1dd5f90ce1p-1},
      {"Atan", Atan, 0x1.b333333333333p+0, 0x1.0a00a3bce369fp+0},
      {"Atan", Atan, 0x1.9p+5, 0x1.8d0129acd6d1cp+0},
      {"Exp", Exp, -0x1.5e4p+9, 0x1.4ff475c68ca02p-1011},
      {"Exp2", Exp2, -0x1.dfd7ae147ae15p+9, 0x1.3e778c36c274ep-960},
      {"Exp", Exp, -0x1.4p+4, 0x1.1b48655f37267p-29},
      {"Exp2", Exp2, -0x1.b666666666667p+4, 0x1.8406003b2ae52p-28},
      {"Exp", Exp, -0x1p+0, 0x1.78b56362cef38p-2},
      {"Exp2", Exp2, -0x1.5eb851eb851ecp+0, 0x1.8c2d382bb2f2bp-2},
      {"Exp", Exp, -0x1p-20, 0x1.ffffe00001p-1},
      {"Exp2", Exp2, -0x1.5eb851eb851ecp-20, 0x1.ffffe19cc8f51p-1},
      {"Exp", Exp, 0x1.3333333333333p-2, 0x1.599058c8c1a96p+0},
      {"Exp2", Exp2, 0x1.a4dd2f1a9fbe8p-2, 0x1.546121a62b6aep+0},
      {"Exp", Exp, 0x1p+0, 0x1.5bf0a8b145769p+1},
      {"Exp2", Exp2, 0x1.5eb851eb851ecp+0, 0x1.4ad7a2967b268p+1},
      {"Exp", Exp, 0x1.4p+1, 0x1.85d6fd931e0bbp+3},
      {"Exp2", Exp2, 0x1.b666666666667p+1, 0x1.57b2d4dff339ep+3},
      {"Exp", Exp, 0x1.62ccccccccccdp+6, 0x1.f4705bbffae5cp+127},
      {"Exp2", Exp2, 0x1.e61374bc6a7f1p+6, 0x1.6ed69320c655p+121},
      {"Exp", Exp, 0x1.628p+9, 0x1.d422d2be5dc9bp+1022},
      {"Exp2", Exp2, 0x1.e5aa3d70a3d71p+9, 0x1.41cba0e634bccp+971},
      {"Ln", Ln, 0x1.56e1fc2f8f359p-997, -0x1.5963447f87fb5p+9},
      {"Log2", Log2, 0x1.56e1fc2f8f359p-997, -0x1.f24a09f1a8b89p+9},
      {"Ln", Ln, 0x1.0624dd2f1a9fcp-10, -0x1.ba18a998fffap+2},
      {"Log2", Log2, 0x1.0624dd2f1a9fcp-10, -0x1.3ee7b471b3a95p+3},
      {"Ln", Ln, 0x1.8p-1, -0x1.269621134db92p-2},
      {"Log2", Log2, 0x1.8p-1, -0x1.a8ff971810a5ep-2},
      {"Ln", Ln, 0x1.fff2e48e8a71ep-1, -0x1.a3738d2cf1cc2p-14},
      {"Log2", Log2, 0x1.fff2e48e8a71ep-1, -0x1.2e91f9237393p-13},
      {"Ln", Ln, 0x1.00068db8bac71p+0, 0x1.a368d0657fcd4p-14},
      {"Log2", Log2, 0x1.00068db8bac71p+0, 0x1.2e8a3a5041f41p-13},
      {"Ln", Ln, 0x1p+1, 0x1.62e42fefa39efp-1},
      {"Log2", Log2, 0x1p+1, 0x1p+0},
      {"Ln", Ln, 0x1.8p+1, 0x1.193ea7aad030bp+0},
      {"Log2", Log2, 0x1.8p+1, 0x1.95c01a39fbd68p+0},
      {"Ln", Ln, 0x1.4p+3, 0x1.26bb1bbb55516p+1},
      {"Log2", Log2, 0x1.4p+3, 0x1.a934f0979a371p+1},
      {"Ln", Ln, 0x1.e24p+16, 0x1.77280f4671181p+3},
      {"Log2", Log2, 0x1.e24p+16, 0x1.0e9e42479df59p+4},
      {"Ln", Ln, 0x1.7e43c8800759cp+996, 0x1.5963447f87fb5p+9},
      {"Log2", Log2, 0x1.7e43c8800759cp+996, 0x1.f24a09f1a8b89p+9},  };
  // Hex output shows the exact value, so a miss in the last bit is visible in the message.
  for (const Unary& c : unary)
    EXPECT_TRUE(SameBits(c.f(c.x), c.want)) << c.name << "(" << std::hexfloat << c.x << ") = " << c.f(c.x)
                                            << ", committed " << c.want;
  // The rows for two arguments include pairs that strain the intermediate steps. One Atan2 row
  // divides about 2^666 by 2^-663; that quotient is beyond the range of a double, yet the result
  // must be pi/2. One Pow row raises a number just below 1 to a power above 12000, which magnifies
  // any error in the logarithm.
  struct Binary {
    const char* name;
    double (*f)(double, double);
    double x, y, want;
  } binary[] = {
      {"Atan2", Atan2, 0x1p+0, 0x1p+1, 0x1.dac670561bb4fp-2},
      {"Atan2", Atan2, -0x1.8p+1, 0x1p-1, -0x1.67d8863bc99bdp+0},
      {"Atan2", Atan2, 0x1p+1, -0x1.cp+2, 0x1.6e8062854db5ep+1},
      {"Atan2", Atan2, -0x1p-2, -0x1.999999999999ap-4, -0x1.f38892f1e0c88p+0},
      {"Atan2", Atan2, 0x1.4f8b588e368f1p-17, 0x1.86ap+16, 0x1.b7cdfd9d7bdbbp-34},
      {"Atan2", Atan2, 0x1.a20df0dcd3af1p+666, 0x1.25eed8ffb39c1p-663, 0x1.921fb54442d18p+0},
      {"Pow", Pow, 0x1p+1, 0x1p-1, 0x1.6a09e667f3bccp+0},
      {"Pow", Pow, 0x1.3333333333333p-2, 0x1.4p+1, 0x1.93d32bceafc29p-5},
      {"Pow", Pow, 0x1.4p+3, -0x1.8p+1, 0x1.0624dd2f1a9fcp-10},
      {"Pow", Pow, 0x1.8p+0, 0x1.9p+6, 0x1.69194f299cddap+58},
      {"Pow", Pow, -0x1p+1, 0x1.8p+1, -0x1p+3},
      {"Pow", Pow, 0x1.fff2e48e8a71ep-1, 0x1.81ccccccccccdp+13, 0x1.29ed6ec9d608bp-2},
      {"Pow", Pow, 0x1.cp+2, 0x1.5555555555555p-2, 0x1.e9b5dba58189dp+0},  };
  for (const Binary& c : binary)
    EXPECT_TRUE(SameBits(c.f(c.x, c.y), c.want))
        << c.name << "(" << std::hexfloat << c.x << ", " << c.y << ") = " << c.f(c.x, c.y) << ", committed " << c.want;
  // These rows pick the float overloads through the pointer type. Atan2 takes two arguments, so a
  // lambda without captures fixes the second at 0.7f and converts to the same kind of pointer. Exp
  // of 0x1.9p+6, which is 100, must give infinity: the largest float is about e^88.7.
  struct Single {
    const char* name;
    float (*f)(float);
    float x, want;
  } single[] = {
      {"Sin", Sin, 0x1.99999ap-4f, 0x1.98eaeep-4f},
      {"Cos", Cos, 0x1.99999ap-4f, 0x1.fd713p-1f},
      {"Exp", Exp, 0x1.99999ap-4f, 0x1.1aec7cp+0f},
      {"Atan2(x, 0.7)", [](float x) { return Atan2(x, 0.7f); }, 0x1.99999ap-4f, 0x1.229aecp-3f},
      {"Sin", Sin, 0x1.8p+0f, 0x1.feb7aap-1f},
      {"Cos", Cos, 0x1.8p+0f, 0x1.21bd54p-4f},
      {"Exp", Exp, 0x1.8p+0f, 0x1.1ed3fep+2f},
      {"Atan2(x, 0.7)", [](float x) { return Atan2(x, 0.7f); }, 0x1.8p+0f, 0x1.2258eap+0f},
      {"Sin", Sin, -0x1.6p+1f, -0x1.86d224p-2f},
      {"Cos", Cos, -0x1.6p+1f, -0x1.d93e2ap-1f},
      {"Exp", Exp, -0x1.6p+1f, 0x1.05d938p-4f},
      {"Atan2(x, 0.7)", [](float x) { return Atan2(x, 0.7f); }, -0x1.6p+1f, -0x1.5250b8p+0f},
      {"Sin", Sin, 0x1.9p+6f, -0x1.03425cp-1f},
      {"Cos", Cos, 0x1.9p+6f, 0x1.b981dcp-1f},
      {"Exp", Exp, 0x1.9p+6f, kInfF},
      {"Atan2(x, 0.7)", [](float x) { return Atan2(x, 0.7f); }, 0x1.9p+6f, 0x1.9054f6p+0f},
      {"Sin", Sin, 0x1.0624dep-10f, 0x1.0624dcp-10f},
      {"Cos", Cos, 0x1.0624dep-10f, 0x1.fffffp-1f},
      {"Exp", Exp, 0x1.0624dep-10f, 0x1.004192p+0f},
      {"Atan2(x, 0.7)", [](float x) { return Atan2(x, 0.7f); }, 0x1.0624dep-10f, 0x1.767dcp-10f},  };
  for (const Single& c : single)
    EXPECT_TRUE(SameBits(c.f(c.x), c.want)) << c.name << "(" << std::hexfloat << c.x << ") = " << c.f(c.x)
                                            << ", committed " << c.want;
}

// Distance in units of the last place of the double nearest the reference.
double UlpError(double got, long double want) {
  const double w = static_cast<double>(want);
  // Infinities are settled before the subtraction, which would give NaN for two equal ones. A
  // matching infinity counts as no error, and an infinity on one side only as an infinite error.
  if (std::isinf(w) || std::isinf(got)) return got == w ? 0 : kInf;
  int e;
  // frexp writes w as m * 2^e with m in [0.5, 1), so the last of the 53 bits is worth 2^(e-53).
  // For w = 1, e is 1 and the unit is 2^-52. Below the normal range the spacing stops shrinking at
  // 2^-1074, hence the lower limit.
  std::frexp(w, &e);
  const long double ulp = std::ldexp(1.0L, std::max(e - 53, -1074));
  // The difference is taken in long double against the unrounded reference, so fractions of a unit
  // count. In double it could only come out in whole steps.
  return static_cast<double>(std::fabs(static_cast<long double>(got) - want) / ulp);
}

TEST(MathFunctions, StayWithinTheirUlpBoundsOverTheirRanges) {
  // The reference needs bits to spare. With 64 digits it has 11 more than a double, so its own
  // rounding is a tiny part of the unit being measured.
  if (std::numeric_limits<long double>::digits < 64) GTEST_SKIP() << "long double is no wider than double here";
  struct Range {
    const char* name;
    double (*f)(double);
    // The reference must see the very numbers the function sees. That is why the Pow rows widen
    // the double constants -37.3 and 1.0001 with a cast: a long double literal would be a slightly
    // different number, and the difference would count as error.
    long double (*ref)(long double);
    double lo, hi;
    // Spreads the samples evenly over the exponents instead of the values. An even spread over
    // 1e-300 to 1e300 would put nearly every sample near the top end. It takes the logarithm of
    // both ends, so `lo` must be above 0.
    bool logScale;
    // The largest error allowed, in the units of UlpError.
    double bound;
  } ranges[] = {
      {"Sin", Sin, [](long double x) { return sinl(x); }, -10, 10, false, 1},
      {"Sin", Sin, [](long double x) { return sinl(x); }, -4e7, 4e7, false, 1},
      {"Cos", Cos, [](long double x) { return cosl(x); }, -10, 10, false, 1},
      {"Cos", Cos, [](long double x) { return cosl(x); }, -4e7, 4e7, false, 1},
      {"Tan", Tan, [](long double x) { return tanl(x); }, -10, 10, false, 1},
      {"Asin", Asin, [](long double x) { return asinl(x); }, -1, 1, false, 1.5},
      {"Acos", Acos, [](long double x) { return acosl(x); }, -1, 1, false, 1.5},
      {"Atan", Atan, [](long double x) { return atanl(x); }, -4, 4, false, 1},
      {"Atan", Atan, [](long double x) { return atanl(x); }, 1e-10, 1e10, true, 1},
      {"Exp", Exp, [](long double x) { return expl(x); }, -708, 709, false, 1},
      {"Exp", Exp, [](long double x) { return expl(x); }, -745, -709, false, 1},  // subnormal results
      {"Exp2", Exp2, [](long double x) { return exp2l(x); }, -1020, 1023, false, 1},
      {"Ln", Ln, [](long double x) { return logl(x); }, 0.5, 2, false, 1},
      {"Ln", Ln, [](long double x) { return logl(x); }, 1e-300, 1e300, true, 1},
      {"Log2", Log2, [](long double x) { return log2l(x); }, 1e-300, 1e300, true, 1},
      {"Pow(x, -37.3)", [](double x) { return Pow(x, -37.3); }, [](long double x) { return powl(x, static_cast<long double>(-37.3)); },
       1e-8, 1e8, true, 1},
      {"Pow(1.0001, y)", [](double y) { return Pow(1.0001, y); },
       [](long double y) { return powl(static_cast<long double>(1.0001), y); }, -7e6, 7e6, false, 1},
  };
  // A fixed seed gives the same sequence in each run. It must not be 0, since the shifts and xors
  // below would then stay at 0. The state runs on from one range to the next, so inserting a range
  // changes the samples of those after it.
  uint64_t state = 88172645463325252ull;
  const auto unit = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // The top 53 bits fill a double exactly, which gives values from 0 up to but not including 1.
    return static_cast<double>(state >> 11) * 0x1p-53;
  };
  for (const Range& r : ranges) {
    double worst = 0, worstAt = 0;
    for (int i = 0; i < 20000; ++i) {
      const double u = unit();
      // The library's exp and log only choose where to sample. Their rounding may move x slightly,
      // but the function and the reference still get the same x.
      const double x = r.logScale ? std::exp(std::log(r.lo) + u * (std::log(r.hi) - std::log(r.lo)))
                                  : r.lo + u * (r.hi - r.lo);
      const double err = UlpError(r.f(x), r.ref(x));
      // The place of the worst error is kept, so that a failure can be reproduced from the one x
      // it prints.
      if (err > worst) worst = err, worstAt = x;
    }
    EXPECT_LE(worst, r.bound) << r.name << " over [" << r.lo << ", " << r.hi << "], worst at " << std::hexfloat
                              << worstAt;
  }
  double worst = 0;
  for (int i = 0; i < 20000; ++i) {
    // Both coordinates run from -10 to 10, so their signs mix and each quadrant gets about a
    // quarter of the samples.
    const double y = (unit() - 0.5) * 20, x = (unit() - 0.5) * 20;
    worst = std::max(worst, UlpError(Atan2(y, x), atan2l(y, x)));
  }
  EXPECT_LE(worst, 1.0) << "Atan2 over all four quadrants";
}

// Only the ratio matters: huge and tiny pairs take the same path as the
// ones near 1 and give the same bits.
TEST(MathFunctions, Atan2OfScaledPairsIsTheSame) {
  // Scaling by a power of two is exact as long as the product stays in the normal range, so the
  // ratio does not change at all. These pairs allow it: 7 * 2^1000 is still finite, and 1e-5 *
  // 2^-1000 is about 2^-1017, above the smallest normal 2^-1022. A new pair or scale must keep
  // within both ends, or the bits may rightly differ.
  const double pairs[][2] = {{1, 2}, {-3, 0.5}, {2, -7}, {-0.25, -0.1}, {1e-5, 3}, {7, 7}};
  for (const auto& p : pairs)
    for (const double scale : {0x1p-1000, 0x1p-520, 0x1p510, 0x1p1000}) {
      const double want = Atan2(p[0], p[1]);
      EXPECT_TRUE(SameBits(Atan2(p[0] * scale, p[1] * scale), want)) << p[0] << ", " << p[1] << " times " << scale;
    }
}

TEST(MathFunctions, KeepTheEdgeValuesOfTheCFunctions) {
  // These are the doubles nearest pi and pi/2, the exact bits wanted below.
  const double pi = 0x1.921fb54442d18p+1, halfPi = 0x1.921fb54442d18p+0;
  // Many rows turn on the sign of a zero or on the ends of the range. Atan2(0, -0) is pi because
  // the negative zero puts the point on the left side, and Pow(-0, -3) is -infinity because the
  // power is an odd integer. Pow(-8, 1/3) is NaN, as 1/3 is no integer in a double. Exp2(-1074)
  // must give the smallest subnormal and not 0.
  struct Case {
    const char* what;
    double got, want;
  } cases[] = {
      {"Sin(-0)", Sin(-0.0), -0.0},
      {"Tan(-0)", Tan(-0.0), -0.0},
      {"Cos(0)", Cos(0.0), 1.0},
      {"Sin(inf)", Sin(kInf), kNaN},
      {"Cos(NaN)", Cos(kNaN), kNaN},
      {"Asin(-0)", Asin(-0.0), -0.0},
      {"Asin(1)", Asin(1.0), halfPi},
      {"Asin(1.5)", Asin(1.5), kNaN},
      {"Acos(1)", Acos(1.0), 0.0},
      {"Acos(-1)", Acos(-1.0), pi},
      {"Atan(inf)", Atan(kInf), halfPi},
      {"Atan(-0)", Atan(-0.0), -0.0},
      {"Atan2(0, -0)", Atan2(0.0, -0.0), pi},
      {"Atan2(-0, -1)", Atan2(-0.0, -1.0), -pi},
      {"Atan2(-0, 0)", Atan2(-0.0, 0.0), -0.0},
      {"Atan2(1, 0)", Atan2(1.0, 0.0), halfPi},
      {"Atan2(-inf, -inf)", Atan2(-kInf, -kInf), -0x1.2d97c7f3321d2p+1},
      {"Atan2(inf, 1)", Atan2(kInf, 1.0), halfPi},
      {"Atan2(1, -inf)", Atan2(1.0, -kInf), pi},
      {"Atan2(1e-310, 1)", Atan2(1e-310, 1.0), 1e-310},
      {"Exp(0)", Exp(0.0), 1.0},
      {"Exp(1000)", Exp(1000.0), kInf},
      {"Exp(-1000)", Exp(-1000.0), 0.0},
      {"Exp(-inf)", Exp(-kInf), 0.0},
      {"Exp2(-1074)", Exp2(-1074.0), 0x1p-1074},
      {"Exp2(1023)", Exp2(1023.0), 0x1p1023},
      {"Exp2(1024)", Exp2(1024.0), kInf},
      {"Exp2(-3)", Exp2(-3.0), 0.125},
      {"Ln(1)", Ln(1.0), 0.0},
      {"Ln(0)", Ln(0.0), -kInf},
      {"Ln(-1)", Ln(-1.0), kNaN},
      {"Ln(inf)", Ln(kInf), kInf},
      {"Log2(2^-1074)", Log2(0x1p-1074), -1074.0},
      {"Log2(2^1000)", Log2(0x1p1000), 1000.0},
      {"Pow(NaN, 0)", Pow(kNaN, 0.0), 1.0},
      {"Pow(1, NaN)", Pow(1.0, kNaN), 1.0},
      {"Pow(2, 10)", Pow(2.0, 10.0), 1024.0},
      {"Pow(-2, 3)", Pow(-2.0, 3.0), -8.0},
      {"Pow(-2, 2)", Pow(-2.0, 2.0), 4.0},
      {"Pow(-8, 1/3)", Pow(-8.0, 1.0 / 3), kNaN},
      {"Pow(0, -1)", Pow(0.0, -1.0), kInf},
      {"Pow(-0, -3)", Pow(-0.0, -3.0), -kInf},
      {"Pow(-0, 3)", Pow(-0.0, 3.0), -0.0},
      {"Pow(-0, 2)", Pow(-0.0, 2.0), 0.0},
      {"Pow(-inf, 3)", Pow(-kInf, 3.0), -kInf},
      {"Pow(-inf, -3)", Pow(-kInf, -3.0), -0.0},
      {"Pow(-1, inf)", Pow(-1.0, kInf), 1.0},
      {"Pow(0.5, inf)", Pow(0.5, kInf), 0.0},
      {"Pow(0.5, -inf)", Pow(0.5, -kInf), kInf},
      {"Pow(2, -1074)", Pow(2.0, -1074.0), 0x1p-1074},
      {"Pow(10, 400)", Pow(10.0, 400.0), kInf},
  };
  // SameBits is needed here: EXPECT_EQ would accept +0 for -0 and would fail on each wanted NaN.
  for (const Case& c : cases) EXPECT_TRUE(SameBits(c.got, c.want)) << c.what << " = " << c.got << ", not " << c.want;
}

TEST(MathFunctions, FloatFormsAreCorrectlyRoundedButForRareTies) {
  if (std::numeric_limits<long double>::digits < 64) GTEST_SKIP() << "long double is no wider than double here";
  // The same measure as UlpError, for the 24 bits of a float: the unit is 2^(e-24), and never
  // below 2^-149, the float spacing near 0. There is no case for infinities, so the ranges below
  // must keep the results finite, as Exp does up to 80.
  const auto floatUlps = [](float got, long double want) {
    int e;
    std::frexp(static_cast<float>(want), &e);
    return static_cast<double>(std::fabs(static_cast<long double>(got) - want) / std::ldexp(1.0L, std::max(e - 24, -149)));
  };
  // Where the second argument depends on x, as in Atan2(x, 0.3 - x), the reference forms it in
  // float as well. Both sides then work from the same rounded value, and only the function's own
  // error is measured.
  struct Case {
    const char* name;
    float (*f)(float);
    long double (*ref)(long double);
    float lo, hi;
  } cases[] = {
      {"Sin", Sin, [](long double x) { return sinl(x); }, -100, 100},
      {"Cos", Cos, [](long double x) { return cosl(x); }, -100, 100},
      {"Tan", Tan, [](long double x) { return tanl(x); }, -1.5f, 1.5f},
      {"Asin", Asin, [](long double x) { return asinl(x); }, -1, 1},
      {"Acos", Acos, [](long double x) { return acosl(x); }, -1, 1},
      {"Atan", Atan, [](long double x) { return atanl(x); }, -50, 50},
      {"Atan2(x, 0.3 - x)", [](float x) { return Atan2(x, 0.3f - x); },
       [](long double x) { return atan2l(x, static_cast<long double>(0.3f - static_cast<float>(x))); }, -20, 20},
      {"Exp", Exp, [](long double x) { return expl(x); }, -80, 80},
      {"Pow(x, 1.7)", [](float x) { return Pow(x, 1.7f); }, [](long double x) { return powl(x, static_cast<long double>(1.7f)); },
       0.001f, 1000},
  };
  // A 32-bit generator of the same kind as above, which likewise must not start at 0 and runs on
  // from case to case.
  uint32_t state = 2463534242u;
  for (const Case& c : cases) {
    double worst = 0;
    for (int i = 0; i < 20000; ++i) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      // The top 24 bits fit a float exactly, and 16777216 is 2^24, so the fraction runs from 0 to
      // just below 1 before it is stretched over the range.
      const float x = c.lo + (c.hi - c.lo) * static_cast<float>(state >> 8) / 16777216.0f;
      worst = std::max(worst, floatUlps(c.f(x), c.ref(x)));
    }
    // A correctly rounded result is at most 0.5 units off. The extra 0.001 admits the rare value
    // that lies so close to the middle between two floats that it is rounded to the other one.
    EXPECT_LE(worst, 0.501) << c.name;
  }
  // Hypot squares in double: no float overflow or underflow on the way.
  EXPECT_EQ(Hypot(3.0f, 4.0f), 5.0f);
  // Squared in float, 3e30 would be 9e60, far above the largest float of about 3.4e38, and the
  // result would be infinity.
  EXPECT_EQ(Hypot(3e30f, 4e30f), 5e30f);
  // Here the squares, near 1e-59, would vanish to 0 in float, whose smallest value is about
  // 1.4e-45. The comparison allows a few units, unlike the exact ones above.
  EXPECT_FLOAT_EQ(Hypot(3e-30f, 4e-30f), 5e-30f);
}

}  // namespace
}  // namespace tests
