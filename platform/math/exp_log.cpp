/*
 * Computes exponentials, logarithms and powers in double, with thin float wrappers that round the
 * double result. LogOf splits its argument into a power of two and a mantissa near 1 and returns
 * the mantissa's log as a high and a low part; ExpReduced sums a series on a small remainder and
 * scales it by a power of two. Ln and Log2 build on the first, Exp and Exp2 on the second, and Pow
 * chains both, passing the log on as a pair. These helpers take ordinary numbers only, so the
 * public double functions must settle special inputs before calling them.
 */
#include <cmath>
#include <limits>

#include "platform/math/exact_ops.h"
#include "platform/math/functions.h"

namespace platform {
namespace {
using detail::Pair;

// ln 2 with a 42-bit head, so that n * head is exact for |n| < 2^11.
constexpr double kLn2Hi = 0x1.62e42fefa38p-1;
// The rest of ln 2 after kLn2Hi. The two must change together, as only their sum is ln 2 to more
// than double precision.
constexpr double kLn2Lo = 0x1.ef35793c7673p-45;
// Only picks n in ExpPair, so its rounding does little: near a tie a neighbouring n just moves r
// slightly past ln2/2.
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
// Log2 multiplies by 1/ln 2 itself, so it needs the tail too, or the product would carry the
// head's rounding error.
constexpr Pair kInvLn2Pair{0x1.71547652b82fep+0, 0x1.777d0ffda0d24p-56};

// For m in [0.75, 1.5), cell j = (m - 0.75) * 128 holds a 9-bit r near 1/m
// and ln(1/r) as a pair, so that m r - 1 is within 2^-7 of zero. The cells
// around 1 hold r = 1, which keeps logs near 1 free of cancellation.
struct LogCell {
  // hi + lo is added to ln(m r) to give ln m, so a changed r needs a new pair in the same row.
  double r, hi, lo;
};
constexpr LogCell kLogCells[96] = {
    {0x1.5380000000000p+0, -0x1.211255986160cp-2, 0x1.8745d6af3c50bp-56},
    {0x1.5000000000000p+0, -0x1.1675cababa60ep-2, -0x1.ce63eab883717p-61},
    {0x1.4c80000000000p+0, -0x1.0bbccdb0d24bdp-2, 0x1.a667446409480p-57},
    {0x1.4980000000000p+0, -0x1.0274dc16c232fp-2, -0x1.e89cf835c2780p-57},
    {0x1.4600000000000p+0, -0x1.ef0adcbdc5936p-3, -0x1.48637950dc20dp-57},
    {0x1.4300000000000p+0, -0x1.dc1bca0abec7dp-3, -0x1.834c51998b6fcp-57},
    {0x1.3f80000000000p+0, -0x1.c5cba543ae425p-3, 0x1.62134bab038d8p-57},
    {0x1.3c80000000000p+0, -0x1.b2797ee46320cp-3, 0x1.1520da0151cf7p-57},
    {0x1.3980000000000p+0, -0x1.9ef83d2769a34p-3, 0x1.6f67f39bff3a5p-58},
    {0x1.3680000000000p+0, -0x1.8b46f8223625bp-3, -0x1.f2102dd7c92ecp-58},
    {0x1.3380000000000p+0, -0x1.7764c128f2127p-3, -0x1.240d1e78f44cep-57},
    {0x1.3100000000000p+0, -0x1.66acd4272ad51p-3, 0x1.0900e4e1ea8b2p-58},
    {0x1.2e00000000000p+0, -0x1.526e5e3a1b438p-3, 0x1.746ff8a470d3ap-57},
    {0x1.2b80000000000p+0, -0x1.41682bf727bc0p-3, 0x1.1c207e127261bp-59},
    {0x1.2880000000000p+0, -0x1.2cca0f5f5f251p-3, 0x1.e3235fe23f016p-57},
    {0x1.2600000000000p+0, -0x1.1b72ad52f67a0p-3, -0x1.483023472cd74p-58},
    {0x1.2380000000000p+0, -0x1.09f561ee719c3p-3, -0x1.f51d505cb0b76p-58},
    {0x1.2080000000000p+0, -0x1.e98b549671467p-4, -0x1.d227143a5a998p-58},
    {0x1.1e00000000000p+0, -0x1.c5e548f5bc743p-4, -0x1.5d617ef8161b1p-60},
    {0x1.1b80000000000p+0, -0x1.a1ef1d8061cd4p-4, -0x1.76df97bcb177fp-60},
    {0x1.1980000000000p+0, -0x1.84ef898e8282ap-4, -0x1.96dcb441b9227p-59},
    {0x1.1700000000000p+0, -0x1.60658a93750c4p-4, 0x1.388458ec21b6ap-58},
    {0x1.1480000000000p+0, -0x1.3b87598b1b6eep-4, 0x1.594aca31297a3p-61},
    {0x1.1200000000000p+0, -0x1.16536eea37ae1p-4, 0x1.79da3e8c22cdap-60},
    {0x1.1000000000000p+0, -0x1.f0a30c01162a6p-5, -0x1.85f325c5bbacdp-59},
    {0x1.0d80000000000p+0, -0x1.a4fe9ffa3d235p-5, 0x1.28100a49366b4p-62},
    {0x1.0b80000000000p+0, -0x1.67f94f094bd98p-5, -0x1.f3e7e4ed6b2d6p-60},
    {0x1.0980000000000p+0, -0x1.2a7ec2214e873p-5, -0x1.8856e9c01e6ddp-61},
    {0x1.0700000000000p+0, -0x1.b9fc027af9198p-6, 0x1.0ae69229dc868p-64},
    {0x1.0500000000000p+0, -0x1.3cea44346a575p-6, 0x1.0cb5a902b3a1cp-62},
    {0x1.0300000000000p+0, -0x1.7dc475f810a77p-7, 0x1.16d7687d3df21p-62},
    {0x1.0000000000000p+0, 0x0.0p+0, 0x0.0p+0},
    {0x1.0000000000000p+0, 0x0.0p+0, 0x0.0p+0},
    {0x1.fa00000000000p-1, 0x1.82448a388a2aap-7, 0x1.04b16137f09a0p-62},
    {0x1.f600000000000p-1, 0x1.432a925980cc1p-6, -0x1.8cdaf39004192p-60},
    {0x1.f200000000000p-1, 0x1.c63d2ec14aaf2p-6, -0x1.ce030a686bd86p-60},
    {0x1.ef00000000000p-1, 0x1.149e3e4005a8dp-5, -0x1.53482d1f9d7d7p-61},
    {0x1.eb00000000000p-1, 0x1.5715c4c03ceefp-5, -0x1.bbf88ec501b56p-61},
    {0x1.e700000000000p-1, 0x1.9a187b573de7cp-5, -0x1.727626c86b3abp-59},
    {0x1.e400000000000p-1, 0x1.ccb73cdddb2ccp-5, -0x1.e48fb0500efd4p-59},
    {0x1.e000000000000p-1, 0x1.08598b59e3a07p-4, -0x1.dd7009902bf32p-58},
    {0x1.dd00000000000p-1, 0x1.2207b5c78549ep-4, -0x1.cc0fbce104eaap-58},
    {0x1.d900000000000p-1, 0x1.4485e03dbdfadp-4, 0x1.1ba349aadbc6ep-58},
    {0x1.d600000000000p-1, 0x1.5e95a4d9791cbp-4, 0x1.f38745c5c450ap-58},
    {0x1.d200000000000p-1, 0x1.8197e2f40e3f0p-4, 0x1.b9f2dffbeed43p-60},
    {0x1.cf00000000000p-1, 0x1.9c0c32d4d2548p-4, 0x1.fb0be3ccc1532p-59},
    {0x1.cc00000000000p-1, 0x1.b6ac88dad5b1cp-4, -0x1.0057eed1ca59fp-59},
    {0x1.c900000000000p-1, 0x1.d179788219364p-4, 0x1.9daf7df76ad2ap-59},
    {0x1.c600000000000p-1, 0x1.ec739830a1120p-4, -0x1.a2bf991780d3fp-59},
    {0x1.c200000000000p-1, 0x1.08598b59e3a07p-3, -0x1.dd7009902bf32p-57},
    {0x1.bf00000000000p-1, 0x1.160c8024b27b1p-3, -0x1.2d56ff61c2bfbp-57},
    {0x1.bc00000000000p-1, 0x1.23d712a49c202p-3, -0x1.6e38161051d69p-57},
    {0x1.b900000000000p-1, 0x1.31b994d3a4f85p-3, -0x1.c4716bdfc0cc9p-58},
    {0x1.b600000000000p-1, 0x1.3fb45a59928ccp-3, -0x1.d87e6a354d056p-57},
    {0x1.b300000000000p-1, 0x1.4dc7b897bc1c8p-3, -0x1.927d47803c5f4p-57},
    {0x1.b100000000000p-1, 0x1.5737cc9018cddp-3, 0x1.4f4d710fec38ep-57},
    {0x1.ae00000000000p-1, 0x1.6574ebe8c133ap-3, -0x1.d34f0f4621bedp-60},
    {0x1.ab00000000000p-1, 0x1.73cb9074fd14dp-3, -0x1.521a000b4cf01p-57},
    {0x1.a800000000000p-1, 0x1.823c16551a3c2p-3, -0x1.1232ce70be781p-57},
    {0x1.a500000000000p-1, 0x1.90c6db9fcbcd9p-3, 0x1.054473941ad99p-57},
    {0x1.a300000000000p-1, 0x1.9a8778debaa38p-3, 0x1.f47dfd871f87fp-57},
    {0x1.a000000000000p-1, 0x1.a93ed3c8ad9e3p-3, 0x1.bcafa9de97203p-57},
    {0x1.9d00000000000p-1, 0x1.b811730b823d2p-3, 0x1.a0ee735d9f0ecp-60},
    {0x1.9b00000000000p-1, 0x1.c2028ab17f9b4p-3, 0x1.f11aa3853a5f1p-57},
    {0x1.9800000000000p-1, 0x1.d1037f2655e7bp-3, 0x1.60629242471a2p-57},
    {0x1.9600000000000p-1, 0x1.db13db0d48940p-3, 0x1.aa11d49f96cb9p-58},
    {0x1.9300000000000p-1, 0x1.ea4449f04aaf5p-3, -0x1.d33919ab94074p-57},
    {0x1.9100000000000p-1, 0x1.f474b134df229p-3, -0x1.27c77ded76aadp-58},
    {0x1.8e00000000000p-1, 0x1.01eae5626c691p-2, -0x1.18290bd2932e2p-59},
    {0x1.8c00000000000p-1, 0x1.07138604d5862p-2, 0x1.cdb16ed4e9138p-56},
    {0x1.8a00000000000p-1, 0x1.0c42d676162e3p-2, 0x1.162c79d5d11eep-58},
    {0x1.8700000000000p-1, 0x1.14167ef367783p-2, 0x1.e0936abd4fa6ep-62},
    {0x1.8500000000000p-1, 0x1.1956d3b9bc2fap-2, 0x1.7b9d68d50a15dp-56},
    {0x1.8300000000000p-1, 0x1.1e9e1678899f4p-2, 0x1.512c3749a1e4ep-56},
    {0x1.8000000000000p-1, 0x1.269621134db92p-2, 0x1.e0efadd9db02bp-56},
    {0x1.7e00000000000p-1, 0x1.2bef07cdc9354p-2, -0x1.82dad7fd86088p-56},
    {0x1.7c00000000000p-1, 0x1.314f1e1d35ce4p-2, -0x1.3d69909e5c3dcp-56},
    {0x1.7a00000000000p-1, 0x1.36b6776be1117p-2, -0x1.324f0e883858ep-58},
    {0x1.7800000000000p-1, 0x1.3c25277333184p-2, -0x1.2ad27e50a8ec6p-56},
    {0x1.7500000000000p-1, 0x1.44591e0539f49p-2, -0x1.2b125247b0fa5p-56},
    {0x1.7300000000000p-1, 0x1.49da7f3bcc41fp-2, -0x1.9964a168ccacap-57},
    {0x1.7100000000000p-1, 0x1.4f637ebba9810p-2, -0x1.58cb3124b9245p-56},
    {0x1.6f00000000000p-1, 0x1.54f431b7be1a9p-2, -0x1.aacfdbbdab914p-56},
    {0x1.6d00000000000p-1, 0x1.5a8cadbbedfa1p-2, -0x1.e6c2bdfb3e037p-58},
    {0x1.6b00000000000p-1, 0x1.602d08af091ecp-2, -0x1.6e8920c09b73fp-58},
    {0x1.6900000000000p-1, 0x1.65d558d4ce00bp-2, -0x1.7605a4748480ap-56},
    {0x1.6700000000000p-1, 0x1.6b85b4cffa3fdp-2, -0x1.8af2c8dafcb08p-57},
    {0x1.6500000000000p-1, 0x1.713e33a46a17cp-2, -0x1.9367a05ae38d3p-56},
    {0x1.6300000000000p-1, 0x1.76feecb947175p-2, -0x1.118d9eb4ea362p-56},
    {0x1.6100000000000p-1, 0x1.7cc7f7db46a0ep-2, -0x1.8438023cdc3d3p-56},
    {0x1.5f00000000000p-1, 0x1.82996d3ef8bcbp-2, -0x1.2aa30536bb6bep-56},
    {0x1.5e00000000000p-1, 0x1.85855776dcbfbp-2, -0x1.486666443b153p-56},
    {0x1.5c00000000000p-1, 0x1.8b639a88b2df5p-2, -0x1.70f2f38238303p-56},
    {0x1.5a00000000000p-1, 0x1.914a8635bf68ap-2, -0x1.ad4bb98c1f2c5p-56},
    {0x1.5800000000000p-1, 0x1.973a3431356aep-2, -0x1.89d2816cf838fp-57},
    {0x1.5600000000000p-1, 0x1.9d32bea15ed3bp-2, 0x1.87bcbcfd3e187p-59},
};

// ln x = e ln 2 + ln m, with ln m as a pair.
struct LogParts {
  // Runs from -1074 for the smallest subnormal to 1024 for the largest doubles, within the range
  // where e * kLn2Hi is exact.
  int e;
  Pair m;
};

// For finite x > 0.
LogParts LogOf(double x) {
  // Callers must turn zero away: m would stay 0 and index the table at -96. Subnormals are fine,
  // as frexp normalises them.
  int e;
  double m = std::frexp(x, &e);
  // Moves m from [0.5, 1) to [0.75, 1.5), so that numbers just below and just above 1 both get e =
  // 0 and no e ln 2 has to cancel against ln m. For x = 10, frexp gives 0.625 and 4, which become
  // 1.25 and 3.
  if (m < 0.75) {
    m *= 2;
    --e;
  }
  // The subtraction is exact and m stays below 1.5, so the index is 0 to 95. For m = 1.25 it is
  // 64, where r is 0.796875 and f comes to -0.00390625.
  const LogCell& cell = kLogCells[static_cast<int>((m - 0.75) * 128)];
  // f = m r - 1 as a pair: the product is exact as a pair, the difference exact.
  const Pair prod = detail::TwoProduct(m, cell.r);
  const Pair f = detail::TwoSum(prod.hi - 1, prod.lo);
  // ln(1 + f) = f - f^2/2 + f^3 P(f); the series leaves < 2^-70 behind.
  const double fh = f.hi;
  // The square is large enough for its rounding error to matter, so that is kept in sq.lo. Later
  // terms carry a factor f^3, at most 2^-21, and plain double will do.
  const Pair sq = detail::TwoProduct(fh, fh);
  const double p = 0x1.5555555555555p-2 +
                   fh * (-0x1.0000000000000p-2 +
                         fh * (0x1.999999999999ap-3 +
                               fh * (-0x1.5555555555555p-3 +
                                     fh * (0x1.2492492492492p-3 +
                                           fh * (-0x1.0000000000000p-3 +
                                                 fh * (0x1.c71c71c71c71cp-4 + fh * -0x1.999999999999ap-4))))));
  const Pair head = detail::TwoSum(fh, -0.5 * sq.hi);
  // Gathers what is too small to need a pair: the error of the head sum, the tail of the square,
  // the first-order effect f.lo (1 - f) of f's own tail, and the cubic and higher terms.
  const double low = head.lo + (f.lo - 0.5 * sq.lo - fh * f.lo + fh * sq.hi * p);
  const Pair withCell = detail::TwoSum(cell.hi, head.hi);
  return {e, detail::TwoSum(withCell.hi, withCell.lo + low + cell.lo)};
}

// ln x as a pair, for finite x > 0.
Pair LogPair(double x) {
  const LogParts l = LogOf(x);
  // The head product is exact, so the only error of this sum is the one kept in s.lo. The tail of
  // e ln 2 joins the other small terms below.
  const Pair s = detail::TwoSum(l.e * kLn2Hi, l.m.hi);
  return detail::TwoSum(s.hi, s.lo + (l.m.lo + l.e * kLn2Lo));
}

// e^(r + rlo) * 2^n for |r| <= ln2/2 (a little more is fine).
double ExpReduced(double r, double rlo, int n) {
  // Series for (e^r - 1 - r) / r^2, with coefficients 1/2!, 1/3! and so on to 1/13!.
  const double p = 0x1.0000000000000p-1 +
                   r * (0x1.5555555555555p-3 +
                        r * (0x1.5555555555555p-5 +
                             r * (0x1.1111111111111p-7 +
                                  r * (0x1.6c16c16c16c17p-10 +
                                       r * (0x1.a01a01a01a01ap-13 +
                                            r * (0x1.a01a01a01a01ap-16 +
                                                 r * (0x1.71de3a556c734p-19 +
                                                      r * (0x1.27e4fb7789f5cp-22 +
                                                           r * (0x1.ae64567f544e4p-26 +
                                                                r * (0x1.1eed8eff8d898p-29 +
                                                                     r * 0x1.6124613a86d09p-33))))))))));
  // Adds the small terms first and 1 last, so that the final rounding dominates the error. rlo
  // enters by its first-order effect e^r rlo, with 1 + r close enough to e^r for so small a term.
  const double y = 1 + (r + (r * r * p + rlo * (1 + r)));
  return detail::Scale(y, n);
}

// e^(hi + lo), lo much smaller than hi.
double ExpPair(double hi, double lo) {
  // The cutoffs lie just beyond the points where e^hi overflows (about 709.78) and rounds to zero
  // (about -745.13). They also bound fn, which keeps the cast to int valid and fn * kLn2Hi exact.
  // A NaN would pass both tests, so callers must filter it.
  if (hi > 710) return std::numeric_limits<double>::infinity();
  if (hi < -746) return 0;
  // For hi = 1 the product is 1.4427, so fn = 1 and r = 0.3069; e^0.3069 = 1.3591, doubled, is
  // 2.7183.
  const double fn = detail::RoundToInteger(hi * kInvLn2);
  const double r = hi - fn * kLn2Hi;  // exact
  const Pair s = detail::TwoSum(r, lo - fn * kLn2Lo);
  return ExpReduced(s.hi, s.lo, static_cast<int>(fn));
}

bool IsInteger(double y) { return std::trunc(y) == y; }
// From 2^53 on, every double is an even integer. fmod keeps the sign of y, giving -1 for -3, so
// the test is against 0 and not 1.
bool IsOddInteger(double y) { return std::abs(y) < 0x1p53 && IsInteger(y) && std::fmod(y, 2.0) != 0; }

}  // namespace

double Exp(double x) {
  // Infinities need no case of their own: the cutoffs in ExpPair turn them into infinity and 0.
  if (std::isnan(x)) return x;
  return ExpPair(x, 0);
}

double Exp2(double x) {
  if (std::isnan(x)) return x;
  // Both limits lie a little outside the range of finite nonzero results; they are there to keep
  // fn small enough for int.
  if (x > 1025) return std::numeric_limits<double>::infinity();
  if (x < -1080) return 0;
  // A whole x leaves r = 0 and a series value of exactly 1, so only the scaling remains. For x =
  // 3.25, fn = 3 and r = 0.25, giving 1.1892 * 8 = 9.5137.
  const double fn = detail::RoundToInteger(x);
  const double r = x - fn;  // exact
  const Pair rl = detail::TwoProduct(r, 0x1.62e42fefa39efp-1);
  // The small constant is the tail of ln 2 beyond the double used above; without it r ln 2 would
  // keep that double's rounding error.
  return ExpReduced(rl.hi, rl.lo + r * 0x1.abc9e3b39803fp-56, static_cast<int>(fn));
}

double Ln(double x) {
  if (std::isnan(x) || x < 0) return std::numeric_limits<double>::quiet_NaN();
  // Minus zero is not below zero, so it passes the test above and gives minus infinity here, as
  // plus zero does.
  if (x == 0) return -std::numeric_limits<double>::infinity();
  // frexp leaves the exponent unspecified for an infinity, so one must not reach LogOf.
  if (std::isinf(x)) return x;
  const Pair l = LogPair(x);
  return l.hi + l.lo;
}

double Log2(double x) {
  if (std::isnan(x) || x < 0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return -std::numeric_limits<double>::infinity();
  if (std::isinf(x)) return x;
  // Takes the parts rather than LogPair, so that e never goes through ln 2 and back. For x = 8, e
  // = 3 and ln m = 0, and the result is exactly 3.
  const LogParts l = LogOf(x);
  const Pair p = detail::TwoProduct(l.m.hi, kInvLn2Pair.hi);
  // The product of the two tails is left out, being far below the last bit of the result.
  const double lo = p.lo + l.m.hi * kInvLn2Pair.lo + l.m.lo * kInvLn2Pair.hi;
  const Pair s = detail::TwoSum(static_cast<double>(l.e), p.hi);
  return s.hi + (s.lo + lo);
}

double Pow(double x, double y) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Comes before the NaN test on purpose: a NaN to the power 0, and 1 to a NaN power, are both 1.
  if (y == 0 || x == 1) return 1;
  if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
  const double ax = std::abs(x);
  if (std::isinf(y)) {
    if (ax == 1) return 1;
    // Infinite when a base above 1 meets y = +inf or a base below 1 meets y = -inf: for 0.5 and
    // -inf both comparisons are false, hence equal.
    return (ax > 1) == (y > 0) ? kInf : 0.0;
  }
  const bool odd = IsOddInteger(y);
  // signbit rather than x < 0, so that minus zero keeps its sign: (-0)^-3 is minus infinity.
  const bool negative = std::signbit(x) && odd;
  // Must precede the NaN case for negative bases, since -inf to the power 0.5 is +inf. It also
  // keeps zero and infinity out of LogPair.
  if (ax == 0 || std::isinf(ax)) {
    // 0^y and inf^y: a zero or an infinity, with x's sign for odd y.
    const double r = (ax == 0) == (y < 0) ? kInf : 0.0;
    return negative ? -r : r;
  }
  if (x < 0 && !IsInteger(y)) return std::numeric_limits<double>::quiet_NaN();
  const Pair l = LogPair(ax);
  double r;
  if (std::abs(y) > 0x1p900) {
    r = (y > 0) == (l.hi > 0) ? kInf : 0.0;
  } else {
    // An exponent near 700 held in one double may be off by 2^-44, which the exponential turns
    // into an error of hundreds of ulps. The pair product and y * l.lo carry the missing bits
    // along.
    const Pair yl = detail::TwoProduct(y, l.hi);
    r = ExpPair(yl.hi, yl.lo + y * l.lo);
  }
  // The magnitude came from |x|, so the sign goes back on here: (-2)^3 is e^(3 ln 2) = 8, then -8.
  return negative ? -r : r;
}

// The inner cast selects the double overload; without it the call would resolve to this same
// function and recurse without end.
float Exp(float x) { return static_cast<float>(Exp(static_cast<double>(x))); }
float Exp2(float x) { return static_cast<float>(Exp2(static_cast<double>(x))); }
float Ln(float x) { return static_cast<float>(Ln(static_cast<double>(x))); }
float Log2(float x) { return static_cast<float>(Log2(static_cast<double>(x))); }
// Both arguments need the cast, as a call with one double and one float would be ambiguous between
// the overloads.
float Pow(float x, float y) { return static_cast<float>(Pow(static_cast<double>(x), static_cast<double>(y))); }

}  // namespace platform
