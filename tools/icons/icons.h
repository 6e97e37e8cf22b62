#pragma once
// The game's UI pictures, drawn in code: the three gun icons, the four
// upgrade kinds, the pause button and the hit marker. Each is written as
// "<folder>/<name>.png" under the asset folder.

#include <string>
#include <vector>

#include "platform/render/renderer.h"

namespace icons {

struct Icon {
  std::string path;  // relative to the asset folder, without ".png"
  platform::PixelImage image;
};

std::vector<Icon> DrawAll();

}  // namespace icons
