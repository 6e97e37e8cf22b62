/*
 * Reads an easing from a scene field, with ParseEase as the converter.
 */
#include "platform/tween/ease_values.h"

namespace platform {

bool ReadEase(const SceneSection& section, std::string_view field, Ease& out) {
  return section.ReadNamed<EaseNameError>(field, out, ParseEase);
}

}  // namespace platform
