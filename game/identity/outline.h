#pragma once
// An outline around a model: for every mesh renderer below the object, a
// shell of the same mesh turned inside out, a little larger, in one flat
// colour, as the renderer's child. Only the shell's far side is drawn, so it
// shows as a rim around the part's silhouette; a hidden part hides its shell.
//
// Enabling builds the shells for the model as it is then; disabling removes
// them. Turning it off and on again therefore rebuilds it for a changed
// model (parts added or taken away).

#include <vector>

#include "platform/engine/engine.h"
#include "platform/math/color.h"

namespace tarnfell::identity {

class Outline : public platform::Component {
 public:
  // ---- Scene-set ----
  platform::Color outlineColor{0.05f, 0.05f, 0.08f, 1.0f};
  // Added to each shell's scale, as a share of the part's size.
  float outlineWidth = 0.06f;

  size_t shellCount() const;

 private:
  void OnEnable() override;
  void OnDisable() override;

  std::vector<platform::Handle<platform::GameObject>> shells_;
};

// Marks an outline's own shell, so that outlines never outline shells.
class OutlineShell : public platform::Component {};

}  // namespace tarnfell::identity
