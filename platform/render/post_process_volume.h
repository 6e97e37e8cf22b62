#pragma once
// A post-processing volume: a full-screen tint blended in by `weight`.
// Every enabled volume on an active object applies, in the order they were
// found; each one mixes the frame toward its tint's colour by
// weight x tint alpha. Headless it is plain data.

#include "platform/engine/component.h"
#include "platform/math/color.h"

namespace platform {

class PostProcessVolume : public Component {
 public:
  // Blend weight, 0 (no effect) to 1 (full effect). Values outside are
  // clamped when drawn.
  float weight = 1.0f;
  // The colour the frame is pulled toward; alpha scales the strength.
  Color tint{1, 1, 1, 0};
  // Higher priorities are applied last.
  float priority = 0;

  // weight x tint alpha, clamped to [0, 1]: how far the frame moves toward
  // the tint.
  float strength() const;
};

}  // namespace platform
