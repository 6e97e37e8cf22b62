#pragma once
// The vocabulary of the record attributes. The records hold the filter's
// keys as text; nothing converts between the two.

#include <cstdint>

namespace KeltoEnums {

enum class SexEnum : int32_t { Male = 0, Female = 1 };
enum class BodyMusclesEnum : int32_t { Wimp = 0, Muscular = 1 };
enum class BodyFatEnum : int32_t { Thin = 0, Fat = 1 };
enum class HairStyleEnum : int32_t {
  Afro = 0, Asymmetrical = 1, Braids = 2, BuzzCut = 3, Dreadlocks = 4, Long = 5, Ponytail = 6, Short = 7
};
enum class ElementEnum : int32_t { Air = 0, Earth = 1, Water = 2, Fire = 3 };
enum class TipMaterialEnum : int32_t { Wood = 0, Bone = 1, Flint = 2, Obsidian = 3 };

}  // namespace KeltoEnums
