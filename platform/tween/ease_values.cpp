#include "platform/tween/ease_values.h"

#include <string>

namespace platform {

bool ReadEase(const SceneSection& section, std::string_view field, Ease& out) {
  std::string name;
  if (!section.Read(field, name)) return false;
  try {
    out = ParseEase(name);
    return true;
  } catch (const EaseNameError& e) {
    scene_values_detail::LogBad(section.Where(field), e.what());
    return false;
  }
}

}  // namespace platform
