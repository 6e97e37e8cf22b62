#pragma once
// On a gun model in the game scene: at start it tints the model in the
// colours of the item equipped for the run (none keeps the authored
// colours), and hands the model's spinning barrel to the shooting component.

#include "game/progression/gun_set_color.h"
#include "game/progression/local_rotate_3d_object.h"
#include "platform/engine/engine.h"

namespace tarnfell {

class GunColorGameplay : public platform::Component {
 public:
  platform::Handle<GunSetColor> setColor;           // scene-set
  platform::Handle<LocalRotate3DObject> rotate;     // scene-set; none for a gun without one

 private:
  void Start() override;
};

}  // namespace tarnfell
