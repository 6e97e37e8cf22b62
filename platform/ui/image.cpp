/*
 * Gives the fraction of an image to draw; Simple images ignore fillAmount.
 */
#include "platform/ui/image.h"

namespace platform {

float Image::fill() const {
  if (type != Type::Filled) return 1.0f;
  return fillAmount < 0 ? 0.0f : fillAmount > 1 ? 1.0f : fillAmount;
}

}  // namespace platform
