#pragma once
// The level's music: a looping source that PlayMusic starts at the first
// frame. Its volume is the look value "soundLook.musicVolume".

#include "platform/engine/engine.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

void BuildMusic(platform::Engine& engine, const platform::SceneValues& values);

}  // namespace tarnfell
