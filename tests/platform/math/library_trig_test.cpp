// Detour's avoidance sampling turns its pattern with the C library's sinf and
// cosf of 2 pi / divisions and of half that: the one libm call left on the
// game's path. The browser's libc must give the bits glibc gives, so this
// file runs in both builds (no platform code here).

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace tests {
namespace {

TEST(LibraryTrig, AvoidancePatternAnglesGiveTheCommittedBits) {
  // Divisions as platform/navigation's sampling qualities use them; the
  // angle as Detour forms it. Bits are the correctly rounded values.
  struct Case {
    int divisions;
    bool half;
    float sin, cos;
  } cases[] = {
      {5, false, 0x1.e6f0e2p-1f, 0x1.3c6ef2p-2f},
      {5, true, 0x1.2cf23p-1f, 0x1.9e377ap-1f},
      {7, false, 0x1.904c38p-1f, 0x1.3f3a0cp-1f},
      {7, true, 0x1.bc4c06p-2f, 0x1.cd4bcap-1f},
  };
  for (const Case& c : cases) {
    // volatile, so that the compiler cannot fold the call with its own math.
    volatile int n = c.divisions;
    const float full = (1.0f / static_cast<float>(n)) * 3.14159265f * 2;
    volatile float angle = c.half ? full * 0.5f : full;
    SCOPED_TRACE(testing::Message() << c.divisions << " divisions" << (c.half ? ", half angle" : ""));
    EXPECT_EQ(std::bit_cast<uint32_t>(std::sin(static_cast<float>(angle))), std::bit_cast<uint32_t>(c.sin));
    EXPECT_EQ(std::bit_cast<uint32_t>(std::cos(static_cast<float>(angle))), std::bit_cast<uint32_t>(c.cos));
  }
}

}  // namespace
}  // namespace tests
