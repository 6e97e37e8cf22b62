#pragma once
// The identity integration on "Menu": the identity object with its panel
// where the menu keeps the panel's place, the login overlay and the call to
// action.

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace tarnfell {

// `panelPlace` is the menu's empty anchor for the panel. The panel itself
// lives on the identity object, across scene loads, on a canvas of the same
// reference size, laid out as the anchor is.
void BuildMenuIdentity(platform::Engine& engine, const platform::GameObject* panelPlace);

}  // namespace tarnfell
