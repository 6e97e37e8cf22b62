#pragma once
// The player's rig in "Main": the gunner on the vehicle's deck, the aiming pivots
// with the main camera under them, the equipped gun's model under the
// camera with its muzzle flash and shot particles, the impact sparks, the
// player's sounds and the camera intro. Tuning comes from the scene's
// sections "Player", "PlayerShoot", "PlayerController", "AimZoom" and
// "CamTransition"; the look from "gunLook" and "rigLook".
//
//   Player (tag "Player")  Player, AudioSource, the hit animator
//     Yaw                  PlayerController's yaw pivot
//       Pitch              its pitch pivot
//         Intro            the opening camera move
//           Shake          a hit's shake
//             Main Camera  Camera, CameraFit, AimZoom, PlayerShoot, the camera animator
//               Raise      the gun comes up at the start
//                 Sway     lags the drag
//                   Gun    GunSway, the gun animator and the kick; the model
//
// PlayerShoot and PlayerController wait, disabled, for the start (Player's
// toDestroy).

#include "platform/resources/tuning_table.h"
#include "platform/engine/engine.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

class Player;
class PlayerShoot;
struct MainLook;

// Sets the Player's scene values from the section "Player".
void ReadPlayerValues(Player& player, const platform::SceneValues& values);
// Sets the gun's scene values from the section "PlayerShoot".
// The layers PlayerShoot hits, as the data names them ([8]); the recipe
// turns them into its mask.
struct ShootLayerFields {
  std::vector<int> enemyLayer;

  static const platform::TuningTable<ShootLayerFields>& Tuning() {
    static const platform::TuningTable<ShootLayerFields> table(
        "PlayerShoot layers", {{"enemyLayer", &ShootLayerFields::enemyLayer, {{0, 31}}}});
    return table;
  }
};

void ReadPlayerShootValues(PlayerShoot& shoot, const platform::SceneValues& values);

// "rigLook": the impact sparks kept ready, the intro's start, the camera's
// and the gun's kick per shot, the sway's reach and the tint the view opens from.
struct RigLookFields {
  int sparkCount = 24;
  platform::Vec3 introFrom{0, 7, -16}, introFromEuler{20, 0, 0};
  float cameraClimb = 0.6f, gunKick = 0.035f, gunClimb = 2.5f, swayDegrees = 3;
  platform::Color openingTint{0.02f, 0.03f, 0.06f, 1.0f};

  static const platform::TuningTable<RigLookFields>& Tuning() {
    using F = RigLookFields;
    static const platform::TuningTable<F> table("rigLook", {
        {"sparkCount", &F::sparkCount, {{0, 10000}}},
        {"introFrom", &F::introFrom, {{-10000, 10000}}},
        {"introFromEuler", &F::introFromEuler, {{-360, 360}}},
        {"cameraClimb", &F::cameraClimb, {{-100, 100}}},
        {"gunKick", &F::gunKick, {{-10, 10}}},
        {"gunClimb", &F::gunClimb, {{-90, 90}}},
        {"swayDegrees", &F::swayDegrees, {{-90, 90}}},
        {"openingTint", &F::openingTint, {{0, 1}}},
    });
    return table;
  }
};

struct PlayerRig {
  Player* player = nullptr;
  PlayerShoot* shoot = nullptr;
};

// Builds the rig at the origin; the world puts it on the vehicle's deck.
PlayerRig BuildPlayerRig(platform::Engine& engine, const platform::SceneValues& values, const MainLook& look);

}  // namespace tarnfell
