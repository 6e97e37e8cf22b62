#pragma once
// The gun screen on "Menu", over everything else when open: a button per
// gun (locked until its level is won), the equipped gun's picture, name and
// statistics, and the upgrade rows of the equipped gun. Built hidden; the
// returned object is shown by the way in and hidden by its close button.

#include "platform/engine/engine.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

// Reads the sections "GunButton" and "UpgradeButton".
platform::GameObject& BuildGunScreen(platform::GameObject& canvas, const platform::SceneValues& values);

}  // namespace tarnfell
