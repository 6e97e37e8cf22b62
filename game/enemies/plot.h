#pragma once
// A ground or sea plot of the endless road: once it has scrolled behind the
// player it jumps to one plot length ahead of the plot that is farthest
// ahead, so a short row of plots never runs out.
//
// Plots share `lastPlot`. Within a frame they update one after another, so
// two plots that pass the threshold in the same frame line up one behind the
// other. A plot joins the front plot where that plot stood before this
// frame's scroll, so the spacing is exact whichever of the two updates first
// and the row never shrinks.

#include <cstdint>

#include "game/enemies/world_speed.h"

namespace tarnfell {

class Plot : public WorldSpeed {
 public:
  // ---- Scene-set ----
  float positionToReset = 0;  // world Z below which the plot is recycled
  float positionOffset = 0;   // the plot's length along Z
  bool isLast = false;        // farthest ahead when the scene starts

  // The plot that is currently farthest ahead.
  static inline platform::Handle<platform::GameObject> lastPlot;

  // Tests only.
  static void ResetStaticsForTests() { lastPlot.Reset(); }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  // Where the plot stood before its scroll step of frame `placedFrame_`.
  platform::Vec3 placed_{0, 0, 0};
  uint64_t placedFrame_ = UINT64_MAX;
};

}  // namespace tarnfell
