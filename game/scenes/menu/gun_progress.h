#pragma once
// The card on "Menu" that shows the way to the next gun: the gun's picture
// and name, a bar that fills with the level just won, and when the gun is
// reached the word that it is unlocked (with a chime). Hidden before the
// second level is won, and for good once every gun is unlocked.

#include "platform/engine/engine.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

// `weaponSelect` is the way into the gun screen. Reads the sections
// "GunProgression" and "GunButton".
platform::GameObject& BuildGunProgress(platform::GameObject& canvas, const platform::SceneValues& values,
                                       platform::GameObject& weaponSelect);

}  // namespace tarnfell
