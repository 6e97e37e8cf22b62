#pragma once
// The page's side of the program: the run handed to the browser's frames,
// and the calls the page's window.tarnfell makes.

#include "tools/tarnfell/run_options.h"

namespace tarnfell {

// Begins the run and schedules its frames on the browser's animation frames
// (as fast as the page can with `fast`); returns at once with -1, or with
// the exit status when the run could not begin.
int StartWebGame(RunOptions options, const SceneRegistry& registerScenes, bool fast);

}  // namespace tarnfell
