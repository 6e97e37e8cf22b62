#pragma once
// The menus' pictures: a round disc (markers, chips and badges, tinted by
// the image that shows it), a padlock, a gear and a coin.

#include <vector>

#include "tools/icons/icons.h"

namespace icons {

std::vector<Icon> DrawMenuIcons();

}  // namespace icons
