#pragma once
// The missile that boats and aircraft fire: a slim body with fins and a
// smoke trail, a hit zone the gun can shoot down, the tag "Missile", and a
// burst of fire where it ends. Its tuning is the section "Missile".

#include "platform/engine/prefab.h"

namespace platform {
class SceneValues;
}

namespace tarnfell {

platform::Prefab MissileTemplate(const platform::SceneValues& values);

}  // namespace tarnfell
