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
#include "platform/resources/tuning_table.h"

namespace tarnfell::identity {

// "Outline": the rim's colour and width.
struct OutlineFields {
  platform::Color outlineColor{0.04f, 0.04f, 0.07f, 1.0f};
  // Added to each shell's scale, as a share of the part's size.
  float outlineWidth = 0.06f;

  static const platform::TuningTable<OutlineFields>& Tuning() {
    using F = OutlineFields;
    static const platform::TuningTable<F> table("Outline", {
        {"outlineColor", platform::TuneOpaque<F, &F::outlineColor>(), {{0, 1}}},
        {"outlineWidth", &F::outlineWidth, {{0, 10}}},
    });
    return table;
  }
};

class Outline : public platform::Component, public OutlineFields {
 public:

  size_t shellCount() const;

 private:
  void OnEnable() override;
  void OnDisable() override;

  std::vector<platform::Handle<platform::GameObject>> shells_;
};

// Marks an outline's own shell, so that outlines never outline shells.
class OutlineShell : public platform::Component {};

}  // namespace tarnfell::identity
