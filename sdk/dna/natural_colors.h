#pragma once
// Fixed tables of natural hair, skin and eye colours, as six lower-case
// hexadecimal digits without "#", with lookups that give the colour.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace KeltoConsts {

struct NaturalHairColors {
  static const std::vector<std::string>& HColors();
  // One entry picked uniformly (platform::Random), as an opaque colour.
  static platform::Color GetRandom();
  // The entry equal to `colorHex` in any letter case, as an opaque colour;
  // transparent black (all channels 0) when no entry matches.
  static platform::Color GetColorByString(std::string_view colorHex);
};

struct NaturalSkinColors {
  static const std::vector<std::string>& SkinColors();
  static platform::Color GetRandom();
  static platform::Color GetColorByString(std::string_view colorHex);
};

}  // namespace KeltoConsts

namespace DefaultNamespace {

struct NaturalEyeColors {
  static const std::vector<std::string>& EyeColors();
  static platform::Color GetRandom();
  static platform::Color GetColorByString(std::string_view colorHex);
};

}  // namespace DefaultNamespace
