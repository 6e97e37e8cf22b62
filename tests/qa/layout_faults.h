#pragma once
// Reads a scene for controls a player cannot tap: from its dump (the
// rectangles a QA script sees) and the pointer's own hit test (what a touch
// meets first). Screen controls count while they can be tapped; every
// control on a world-space canvas (the map's markers) counts, tappable or
// not, while some of it is on the screen. A control behind a modal's
// full-screen veil counts as put away, not as covered.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/ui/rect.h"

namespace tests {

// Names from the root joined by "/", as the dump writes them.
std::string PathOf(const platform::GameObject& o);
// The first active object whose path is `path` or ends in "/" + `path`.
platform::GameObject* FindPath(const platform::Engine& engine, const std::string& path);
// A dump's "ui" "rect".
platform::Rect RectOf(const nlohmann::ordered_json& ui);
// Whether `r` covers a screen of this size.
bool CoversScreen(const platform::Rect& r, const platform::Vec2& screen);

// One line per fault ("PATH: under OTHER", "PATH: reaches off the screen
// (...)"); empty when there is none. `mustShow` names (by path) a control
// that must be wholly on the screen and free, shown or not.
std::vector<std::string> LayoutFaults(const platform::Engine& engine, const nlohmann::ordered_json& dump,
                                      const platform::Vec2& screen, const std::string& mustShow = "");

}  // namespace tests
