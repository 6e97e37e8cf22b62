#pragma once
// Small helpers on the enemies' scene objects.
//
//   BoatAim         each frame (Update), turns its object to look at the
//                   player (world up).
//   SetYPos         after all frame updates (LateUpdate), holds its object's
//                   world Y at yPos, keeping X and Z.
//   BrokenAirParts  a piece of a downed aircraft: removed 9 s after it
//                   starts; each frame pushes `rig` with speed x frame time.

#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/resources/tuning_table.h"

namespace tarnfell {

class BoatAim : public platform::Component {
 private:
  void Update() override;
};

struct SetYPosFields {
  float yPos = 0;  // scene-set, world height

  static const platform::TuningTable<SetYPosFields>& Tuning() {
    static const platform::TuningTable<SetYPosFields> table("SetYPos", {{"yPos", &SetYPosFields::yPos, {{-1000, 1000}}}});
    return table;
  }
};

class SetYPos : public platform::Component, public SetYPosFields {
 public:

 private:
  void LateUpdate() override;
};

class BrokenAirParts : public platform::Component {
 public:
  static constexpr float kLifetime = 9.0f;

  // ---- Scene-set ----
  platform::Vec3 speed{0, 0, 0};  // force per second
  platform::Handle<platform::Rigidbody> rig;

 private:
  void Start() override;
  void Update() override;
};

}  // namespace tarnfell
