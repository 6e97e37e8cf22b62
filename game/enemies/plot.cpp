#include "game/enemies/plot.h"

namespace tarnfell {

void Plot::OnStart() {
  if (isLast) lastPlot = gameObject();
}

void Plot::OnUpdate() {
  platform::Transform& t = transform();
  const uint64_t frame = platform::Time::frameCount();
  if (t.position().z < positionToReset) {
    if (platform::GameObject* front = lastPlot.get()) {
      // A front plot that has already scrolled this frame is joined where it
      // stood before, since this plot's own scroll step is still to come.
      const Plot* plot = front->GetComponent<Plot>();
      const platform::Vec3 base =
          plot && plot != this && plot->placedFrame_ == frame ? plot->placed_ : front->transform().position();
      t.SetPosition(base + platform::Vec3(0, 0, positionOffset));
      lastPlot = gameObject();
    }
  }
  placed_ = t.position();
  placedFrame_ = frame;
}

}  // namespace tarnfell
