#pragma once
// The size of the screen (the window's drawable area) in pixels. The window
// backend sets it as the window opens and resizes; headless it stays at the
// size it was given (1280 x 720 by default).

namespace platform::Screen {

int width();
int height();
// Backends and tests set it.
void SetSize(int width, int height);

}  // namespace platform::Screen
