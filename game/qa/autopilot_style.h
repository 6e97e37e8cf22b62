#pragma once
// How the autopilot plays (not the game's tuning): the data asset
// "qa/Autopilot" (assets/qa/Autopilot.json), one value per field below.

#include <string_view>

#include <nlohmann/json.hpp>

namespace tarnfell::qa {

struct AutopilotStyle {
  int noticeFrames;       // how long a thing is in view before it is noticed
  float maxDragPerFrame;  // pixels a finger moves in a frame
  float aimGain;          // share of the aim error corrected per frame
  float edgeMargin;       // pixels of the screen's edge the finger keeps clear of
  float reticleSlack;     // share of a target's box that counts as under the reticle
  int rememberFrames;     // how long a thing out of view is still turned toward
  // Unscaled seconds between looks at the screen; in between, the finger
  // goes on with what the last look planned. 0 looks every frame.
  float lookInterval;
  // Share of a target's own motion across the view, seen between two looks,
  // that the drags follow until the next one. 0 aims where it was seen.
  float followMotion;

  // Reads the data asset; throws platform::ResourceError naming the field
  // that is missing, of the wrong kind or out of range.
  static AutopilotStyle Load();
  static AutopilotStyle FromJson(const nlohmann::json& j, std::string_view path = "qa/Autopilot");
};

}  // namespace tarnfell::qa
