#pragma once
// A picture of a window on a test's private X server, read back from the
// server (XGetImage) and written as a PNG, so that a person can look at
// what a window test saw in the real program's window.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/common/x_input.h"
#include "tests/common/xvfb.h"

namespace tests {

// Fails naming why (no server, no such window, a file that cannot be written).
::testing::AssertionResult CaptureWindow(const Xvfb& server, const XWindow& window, const std::filesystem::path& png);

}  // namespace tests
