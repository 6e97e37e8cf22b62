#pragma once
// The scene dump (`--dump FILE`): one JSON object describing the scene as it
// stands,
//   {"scene", "frame", "time_scale", "camera": {"fov"}, "settings": {KEY: VALUE},
//    "objects": [{"path", "active", "components", "position", "ui"?}, ...]}
// Every object is listed, active or not, in creation order. "ui" is there for
// objects under a canvas: {"rect": [x, y, w, h]} in screen pixels from the
// bottom left, plus whichever of "text", "interactable", "color", "fill",
// "value" and "on" the object has. On a world-space canvas the rect is the
// box the camera sees it in, there only while some of it is on the screen.
// "frame" is the number of frames run.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/settings/settings.h"

namespace tarnfell::qa {

nlohmann::ordered_json DumpScene(const platform::Engine& engine, const platform::SettingsStore& settings);
// Writes DumpScene to `file`; false (with `error` set) when it cannot.
bool WriteSceneDump(const platform::Engine& engine, const platform::SettingsStore& settings,
                    const std::filesystem::path& file, std::string& error);

// The class name of a component, without its namespace ("Image").
std::string ComponentClassName(const platform::Component& component);

}  // namespace tarnfell::qa
