#pragma once
// The slow-motion end: blends a post-processing volume in along a curve over
// 8 s of real time while the game's time scale falls to all but zero.

#include "platform/anim/curve.h"
#include "platform/engine/engine.h"

namespace platform {
class PostProcessVolume;
}

namespace tarnfell {

class EndingPostProcess : public platform::Component {
 public:
  // ---- Scene-set ----
  platform::Handle<platform::PostProcessVolume> successVolume;
  platform::Handle<platform::PostProcessVolume> failureVolume;
  platform::Handle<platform::PostProcessVolume> stealthVolume;
  platform::AnimationCurve volumeWeightCurve;  // blend weight over 0..1

  // Plays the first audio source on the volume's object or below it; then,
  // each frame until t reaches 1 (t grows by unscaled frame time / 8): the
  // volume's weight = curve(t) and the time scale = 1 - curve(t); at the end
  // the time scale is 0.00001, and nothing here restores it. Start it with
  // StartCoroutine.
  platform::Routine EnablePostProcessRoutine(platform::Handle<platform::PostProcessVolume> volume);
};

}  // namespace tarnfell
