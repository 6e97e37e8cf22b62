/*
 * Holds the drawable size in two plain globals; a size below 1 is stored as 1, so neither is zero.
 */
#include "platform/input/screen.h"

#include <algorithm>

namespace platform::Screen {
namespace {
int screenWidth = 1280;
int screenHeight = 720;
}  // namespace

int width() { return screenWidth; }
int height() { return screenHeight; }
void SetSize(int w, int h) {
  screenWidth = std::max(1, w);
  screenHeight = std::max(1, h);
}

}  // namespace platform::Screen
