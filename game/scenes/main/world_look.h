#pragma once
// One world look of "Main": its sky, light and fog, and the colours of its
// sea, shores and props. Each World value has one, read from the scene's
// data file under the section "<World name>World" ("DesertWorld").

#include <string>
#include <vector>

#include "game/flow/level_data.h"
#include "platform/engine/engine.h"
#include "platform/math/color.h"
#include "platform/render/light.h"
#include "platform/resources/tuning_table.h"

namespace platform {
class SceneValues;
}

namespace tarnfell {

struct WorldLookData {
  platform::Color skyZenith{0.14f, 0.36f, 0.78f}, skyHorizon{0.74f, 0.85f, 0.95f};
  platform::Color ambient{0.42f, 0.46f, 0.52f};
  platform::Color fogColor{0.74f, 0.85f, 0.95f};
  float fogStart = 70, fogEnd = 460;
  platform::Color sunColor{1, 0.95f, 0.84f};
  float sunIntensity = 1.05f;
  platform::Vec3 sunEuler{42, -35, 0};
  platform::Color sea{0.06f, 0.3f, 0.44f}, foam{0.22f, 0.46f, 0.58f};
  float seaWidth = 1200;  // across the whole view
  // Shores, where the look has them: the sand starts this far to each side.
  bool shores = true;
  float shoreX = 170;
  platform::Color sand{0.8f, 0.68f, 0.48f}, dune{0.74f, 0.58f, 0.38f};
  platform::Color rock{0.46f, 0.4f, 0.34f}, prop{0.3f, 0.42f, 0.22f};

  static const platform::TuningTable<WorldLookData>& Tuning() {
    using F = WorldLookData;
    static const platform::TuningTable<F> table("world look", {
        {"skyZenith", platform::TuneOpaque<F, &F::skyZenith>(), {{0, 1}}},
        {"skyHorizon", platform::TuneOpaque<F, &F::skyHorizon>(), {{0, 1}}},
        {"ambient", platform::TuneOpaque<F, &F::ambient>(), {{0, 1}}},
        {"fogColor", platform::TuneOpaque<F, &F::fogColor>(), {{0, 1}}},
        {"fogStart", &F::fogStart, {{0, 100000}}},
        {"fogEnd", &F::fogEnd, {{0, 100000}}},
        {"sunColor", platform::TuneOpaque<F, &F::sunColor>(), {{0, 1}}},
        {"sunIntensity", &F::sunIntensity, {{0, 10}}},
        {"sunEuler", &F::sunEuler, {{-360, 360}}},
        {"sea", platform::TuneOpaque<F, &F::sea>(), {{0, 1}}},
        {"foam", platform::TuneOpaque<F, &F::foam>(), {{0, 1}}},
        {"seaWidth", &F::seaWidth, {{1, 100000}}},
        {"shores", &F::shores},
        {"shoreX", &F::shoreX, {{0, 100000}}},
        {"sand", platform::TuneOpaque<F, &F::sand>(), {{0, 1}}},
        {"dune", platform::TuneOpaque<F, &F::dune>(), {{0, 1}}},
        {"rock", platform::TuneOpaque<F, &F::rock>(), {{0, 1}}},
        {"prop", platform::TuneOpaque<F, &F::prop>(), {{0, 1}}},
    });
    return table;
  }
};

// The section name of a World value's look.
std::string WorldLookSection(World world);
// What the section leaves out keeps its default.
WorldLookData LoadWorldLook(const platform::SceneValues& values, World world);

// Puts a world look's light and fog in place, and shows its parts (the
// plots), when its world object is activated.
class WorldLook : public platform::Component {
 public:
  WorldLookData look;
  platform::Handle<platform::Light> sun;
  std::vector<platform::Handle<platform::GameObject>> parts;

 private:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tarnfell
