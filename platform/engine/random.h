#pragma once
// Random numbers. An integer drawn from a to b excludes b; a float drawn from
// a to b includes both ends. Seedable for deterministic runs; tests may put a
// scripted source in place.

#include <cstdint>
#include <memory>

namespace platform {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Uniform over the full 32-bit range.
  virtual uint32_t NextU32() = 0;
  // Uniform in [0, 1], both ends included.
  virtual float NextUnit();
  // The draws behind Random::Range. A scripted source for tests may give
  // chosen values here; the defaults build on NextU32 and NextUnit.
  virtual int RangeInt(int a, int b);
  virtual float RangeFloat(float a, float b);
};

namespace Random {
// Integer in [a, b); returns a when b <= a.
int Range(int a, int b);
// Float in [a, b], both ends included (also when b < a: then in [b, a]).
float Range(float a, float b);
// Float in [0, 1].
float Value();
// Reseeds the default source (a Mersenne Twister, the same on every
// platform): the same seed gives the same draws.
void InitState(uint64_t seed);
// Replaces the source (nullptr restores the seeded default).
void SetSource(std::shared_ptr<RandomSource> source);
}  // namespace Random

}  // namespace platform
