#include "platform/engine/random.h"

#include <algorithm>
#include <random>

namespace platform {
namespace {

class SeededSource : public RandomSource {
 public:
  explicit SeededSource(uint64_t seed) : gen_(static_cast<uint32_t>(seed)) {
    // Seeds that differ only above bit 31 still give different sequences.
    if (seed >> 32) {
      std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
      gen_.seed(seq);
    }
  }
  uint32_t NextU32() override { return static_cast<uint32_t>(gen_()); }

 private:
  std::mt19937 gen_;
};

std::shared_ptr<RandomSource>& Current() {
  static std::shared_ptr<RandomSource> source = std::make_shared<SeededSource>(5489u);
  return source;
}

}  // namespace

float RandomSource::NextUnit() {
  // Dividing by 2^32-1 makes both 0 and 1 reachable.
  return static_cast<float>(static_cast<double>(NextU32()) / 4294967295.0);
}

int RandomSource::RangeInt(int a, int b) {
  if (b <= a) return a;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Rejection keeps the draw unbiased and the same on every platform.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t x;
  do {
    x = NextU32();
  } while (x >= limit);
  return static_cast<int>(a + static_cast<int64_t>(x % span));
}

float RandomSource::RangeFloat(float a, float b) {
  // In double, a + (b - a) * 1 is exactly b; the clamp keeps rounding inside.
  const double u = NextUnit();
  const double v = static_cast<double>(a) + (static_cast<double>(b) - a) * u;
  return std::clamp(static_cast<float>(v), std::min(a, b), std::max(a, b));
}

namespace Random {
int Range(int a, int b) { return Current()->RangeInt(a, b); }
float Range(float a, float b) { return Current()->RangeFloat(a, b); }
float Value() { return Current()->NextUnit(); }
void InitState(uint64_t seed) { Current() = std::make_shared<SeededSource>(seed); }
void SetSource(std::shared_ptr<RandomSource> source) {
  Current() = source ? std::move(source) : std::make_shared<SeededSource>(5489u);
}
}  // namespace Random

}  // namespace platform
