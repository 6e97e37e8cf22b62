// A failed allocation ends the run with one line that says what it was doing,
// and status 1, from wherever it happens (destructors and noexcept code too).

#include <gtest/gtest.h>

#include <cstdint>
#include <new>

#include "tools/tarnfell/limits.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

void AllocateTooMuch() noexcept {
  // Far more than any machine has; the new handler ends the process first.
  void* volatile p = ::operator new(SIZE_MAX / 4);
  ::operator delete(p);
}

TEST(Limits, AFailedAllocationEndsTheRunWithOneLine) {
  if (kSanitized) GTEST_SKIP() << "the address sanitizer reports an allocation this size itself";
  EXPECT_EXIT(
      {
        tarnfell::EndRunOnOutOfMemory();
        tarnfell::Doing() = "building the scene";
        AllocateTooMuch();
      },
      ::testing::ExitedWithCode(1), "^tarnfell: out of memory while building the scene\n$");
}

}  // namespace
