#pragma once
// A text label drawn in `color` inside its rectangle.

#include <string>

#include "platform/ui/graphic.h"

namespace platform {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
 public:
  // Labels let pointer hits through to what is under them (a button's label
  // leaves the press to the button's image), unless asked otherwise.
  Text() { raycastTarget = false; }
  std::string text;
  // Pixel height of a line at canvas scale 1.
  int fontSize = 24;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
};

}  // namespace platform
