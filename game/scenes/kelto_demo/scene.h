#pragma once
// "kelto-demo": the SDK demo screen (KeltoDemo) with its two preview models.
// Its values are in the "KeltoDemo" data file; the previews' look is the
// identity object's.

#include "platform/math/math.h"
#include "platform/resources/tuning_table.h"

namespace platform {
class Engine;
}

namespace tarnfell {

// "KeltoDemo": the rows of the asset list (the demo's own fields are
// KeltoDemoFields).
struct KeltoDemoListFields {
  int rows = 5;

  static const platform::TuningTable<KeltoDemoListFields>& Tuning() {
    static const platform::TuningTable<KeltoDemoListFields> table(
        "KeltoDemo list", {{"rows", &KeltoDemoListFields::rows, {{1, 100}}}});
    return table;
  }
};

// "look": the screen's background and light, its reference size, and where
// the previews are staged, far from the screen's camera.
struct KeltoDemoLookFields {
  platform::Vec3 background{0.05f, 0.07f, 0.11f};
  platform::Vec3 sun{35.0f, -30.0f, 0.0f};
  platform::Vec2 reference{1920.0f, 1080.0f};
  int previewTexture = 512;
  platform::Vec3 stage{0.0f, -3000.0f, 0.0f};

  static const platform::TuningTable<KeltoDemoLookFields>& Tuning() {
    using F = KeltoDemoLookFields;
    static const platform::TuningTable<F> table("look", {
        {"background", &F::background, {{0, 1}}},
        {"sun", &F::sun, {{-360, 360}}},
        {"reference", &F::reference, {{1, 100000}}},
        {"previewTexture", &F::previewTexture, {{1, 8192}}},
        {"stage", &F::stage, {{-100000, 100000}}},
    });
    return table;
  }
};

// Before "KeltoDemo" is loaded, so that its sections take these defaults.
void RegisterKeltoDemoTables();

void BuildKeltoDemoScene(platform::Engine& engine);

}  // namespace tarnfell
