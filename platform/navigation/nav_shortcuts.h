#pragma once
// The navigation step's shortcuts, internal to platform/navigation and its
// tests. Agents at rest sit out the crowd's passes, passes with nothing to
// do are not run, members no walker can reach sit out the updates, and
// obstacles on a flat mesh find their height without a search; every result
// stays bit for bit what it would be without them.
// Tests turn them off to show it.

#include "platform/engine/engine.h"

namespace platform::nav_detail {

struct ShortcutCounts {
  long agentsLeftOut = 0;    // agent places in passes, left out at rest
  long passesSkipped = 0;    // crowd updates not run
  long obstaclesPlaced = 0;  // obstacle steps without a mesh search
  long membersSetAside = 0;  // frozen crowd members out of every walker's reach, left out of an update
};

// On by default, for each engine's navigation world.
void UseShortcuts(Engine& engine, bool on);
ShortcutCounts Shortcuts(Engine& engine);

}  // namespace platform::nav_detail
