#include "platform/engine/random.h"

#include <mutex>
#include <random>

namespace platform {
namespace {

class SeededSource : public RandomSource {
 public:
  explicit SeededSource(uint64_t seed) : gen_(seed) {}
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

namespace Random {
int Range(int a, int b) {
  if (b <= a) return a;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Rejection keeps the draw unbiased and the same on every platform.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t x;
  do {
    x = Current()->NextU32();
  } while (x >= limit);
  return static_cast<int>(a + static_cast<int64_t>(x % span));
}
float Range(float a, float b) { return a + (b - a) * Current()->NextUnit(); }
float Value() { return Current()->NextUnit(); }
void InitState(uint64_t seed) { Current() = std::make_shared<SeededSource>(seed); }
void SetSource(std::shared_ptr<RandomSource> source) {
  Current() = source ? std::move(source) : std::make_shared<SeededSource>(5489u);
}
}  // namespace Random

}  // namespace platform
