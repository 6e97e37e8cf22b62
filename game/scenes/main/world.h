#pragma once
// The world of "Main" around the vehicle: the shared scroll speed, one world
// look per World value (its sky, light, fog and a recycling row of plots:
// sea, with shores where the look has them), chosen by the level data, and
// the obstacles dropped into the stream.

#include "platform/math/math.h"
#include "platform/resources/tuning_table.h"

namespace platform {
class Engine;
class Light;
class SceneValues;
}  // namespace platform

namespace tarnfell {

// How a plot's content is scattered (section "PlotScatter"): ranges are
// [low, high] for the fixed generator, distances in metres from the plot's
// centre line or, for dunes and scrub, from where the sand starts.
struct PlotScatterFields {
  int seed = 7;  // added to the plot's index
  int seaSubdivisions = 4;
  // Streaks of foam; every `foamFarEvery`th reaches `foamFarReach` of the
  // way to the shore, the rest stay within `foamNearReach` of the lanes.
  int foamCount = 12, foamFarEvery = 4;
  float foamFarReach = 0.9f, foamNearReach = 60, foamHeight = 0.03f, foamThickness = 0.02f, foamTurn = 6;
  platform::Vec2 foamWidth{0.5f, 1.2f}, foamLength{5, 16};
  float sandHeight = 0.4f, sandThickness = 1.0f;
  int dunesPerSide = 2, duneSegments = 12;
  platform::Vec2 duneOffset{20, 200}, duneWidth{30, 70}, duneRise{3, 6};
  float duneHeight = 0.5f, duneStretch = 1.4f;
  int scrubSegments = 8;
  platform::Vec2 scrubOffset{4, 30};
  float scrubHeight = 0.9f;
  platform::Vec3 scrubSize{5, 1.6f, 4};

  static const platform::TuningTable<PlotScatterFields>& Tuning() {
    using F = PlotScatterFields;
    static const platform::TuningTable<F> table("PlotScatter", {
        {"seed", &F::seed, {{0, 1000000}}},
        {"seaSubdivisions", &F::seaSubdivisions, {{1, 256}}},
        {"foamCount", &F::foamCount, {{0, 1000}}},
        {"foamFarEvery", &F::foamFarEvery, {{1, 1000}}},
        {"foamFarReach", &F::foamFarReach, {{0, 1}}},
        {"foamNearReach", &F::foamNearReach, {{0, 10000}}},
        {"foamHeight", &F::foamHeight, {{-100, 100}}},
        {"foamThickness", &F::foamThickness, {{0, 100}}},
        {"foamTurn", &F::foamTurn, {{0, 180}}},
        {"foamWidth", &F::foamWidth, {{0, 1000}}},
        {"foamLength", &F::foamLength, {{0, 1000}}},
        {"sandHeight", &F::sandHeight, {{-100, 100}}},
        {"sandThickness", &F::sandThickness, {{0, 100}}},
        {"dunesPerSide", &F::dunesPerSide, {{0, 100}}},
        {"duneSegments", &F::duneSegments, {{3, 256}}},
        {"duneOffset", &F::duneOffset, {{0, 10000}}},
        {"duneWidth", &F::duneWidth, {{0, 10000}}},
        {"duneRise", &F::duneRise, {{0, 1000}}},
        {"duneHeight", &F::duneHeight, {{-100, 100}}},
        {"duneStretch", &F::duneStretch, {{0, 100}}},
        {"scrubSegments", &F::scrubSegments, {{3, 256}}},
        {"scrubOffset", &F::scrubOffset, {{0, 10000}}},
        {"scrubHeight", &F::scrubHeight, {{-100, 100}}},
        {"scrubSize", &F::scrubSize, {{0, 1000}}},
    });
    return table;
  }
};

// The rocks dropped into the stream (section "RockCluster"): the Z span,
// from the player forward, where the near ones shield what lies behind
// them, and the obstacle each near one is to the boats.
struct RockClusterFields {
  float shieldMinZ = -10, shieldMaxZ = 140;
  float obstacleRadius = 0.5f, obstacleHeight = 1;

  static const platform::TuningTable<RockClusterFields>& Tuning() {
    using F = RockClusterFields;
    static const platform::TuningTable<F> table("RockCluster", {
        {"shieldMinZ", &F::shieldMinZ, {{-100000, 100000}}},
        {"shieldMaxZ", &F::shieldMaxZ, {{-100000, 100000}}},
        {"obstacleRadius", &F::obstacleRadius, {{0, 1000}}},
        {"obstacleHeight", &F::obstacleHeight, {{0, 1000}}},
    });
    return table;
  }
};

// The recycling row of plots: each plot's length and the Z behind the
// player where it jumps ahead (section "Plot"), and how many there are and
// where the first stands (section "PlotRow").
struct PlotFields {
  float positionToReset = -200, positionOffset = 100;

  static const platform::TuningTable<PlotFields>& Tuning() {
    using F = PlotFields;
    static const platform::TuningTable<F> table("Plot", {
        {"positionToReset", &F::positionToReset, {{-100000, 100000}}},
        {"positionOffset", &F::positionOffset, {{-100000, 100000}}},
    });
    return table;
  }
};

struct PlotRowFields {
  int count = 7;
  float firstZ = -200;

  static const platform::TuningTable<PlotRowFields>& Tuning() {
    using F = PlotRowFields;
    static const platform::TuningTable<F> table("PlotRow", {
        {"count", &F::count, {{1, 1000}}},
        {"firstZ", &F::firstZ, {{-100000, 100000}}},
    });
    return table;
  }
};

// Where the obstacles enter the stream (section "ObstacleRow").
struct ObstacleRowFields {
  platform::Vec3 position{0, 0, 330};

  static const platform::TuningTable<ObstacleRowFields>& Tuning() {
    static const platform::TuningTable<ObstacleRowFields> table(
        "ObstacleRow", {{"position", &ObstacleRowFields::position, {{-100000, 100000}}}});
    return table;
  }
};

// The sea the boats steer over (section "SeaNavigation"): its centre, its
// size across and along the stream, and the mesh's clearance and grain.
struct SeaNavigationFields {
  platform::Vec3 center{0, 0, 70};
  platform::Vec2 size{150, 110};
  float agentRadius = 1.5f, cellSize = 1.0f;

  static const platform::TuningTable<SeaNavigationFields>& Tuning() {
    using F = SeaNavigationFields;
    static const platform::TuningTable<F> table("SeaNavigation", {
        {"center", &F::center, {{-100000, 100000}}},
        {"size", &F::size, {{1, 100000}}},
        {"agentRadius", &F::agentRadius, {{0.01, 100}}},
        {"cellSize", &F::cellSize, {{0.05, 100}}},
    });
    return table;
  }
};

void BuildWorld(platform::Engine& engine, const platform::SceneValues& values, platform::Light& sun);

}  // namespace tarnfell
