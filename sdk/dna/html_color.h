#pragma once
// Colours as text: the HTML form the colour tables and overrides use, and
// the one-line form the records print.

#include <optional>
#include <string>
#include <string_view>

#include "platform/math/color.h"

namespace KeltoUtils {

// "#rgb", "#rrggbb", "#rrggbbaa" (digits in any case) or one of the basic
// names ("red", "white", ...). None for anything else, "#" alone included.
std::optional<platform::Color> ParseHtmlColor(std::string_view text);
// "RGBA(r, g, b, a)" with each channel to three decimals.
std::string ColorText(const platform::Color& color);

}  // namespace KeltoUtils
