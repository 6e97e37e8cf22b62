#pragma once
// Stand-in for a particle effect until the renderer has one: it only records
// that it was played, which is all the explosion pool needs.

#include "platform/engine/component.h"
#include "platform/engine/engine.h"

namespace tarnfell {

class ParticleEffect : public platform::Component {
 public:
  // Starts the effect anew.
  void Play() {
    ++playCount;
    lastPlayTime = platform::Time::time();
  }
  int playCount = 0;
  float lastPlayTime = -1;
};

}  // namespace tarnfell
