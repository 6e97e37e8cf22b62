#pragma once
// The player's vehicle: it swings sideways between X = +movePos and
// X = -movePos, leaning into each move and straightening up before it ends,
// resting stopTime between moves, and carries the player with it.
//
// Timing:
//   Start       takes the player's offset from the vehicle.
//   LateUpdate  puts the player at the vehicle's position + that offset.
//   OnEnable    subscribes to OnStartGame (shows the water trail) and
//               OnEndGame (cancels the pending Move, Stop and ReturnRotation
//               calls and hides the trail; tweens under way finish);
//               OnDisable removes both.
// Nothing here makes the first Move(): the scene does that.
//
// Move: the target is -movePos when the vehicle stands exactly at +movePos,
// else +movePos. ReturnRotation follows moveTime x rotateTimePercentage
// later, Stop moveTime later; Stop calls Move after stopTime.

#include "platform/engine/engine.h"
#include "platform/resources/tuning_table.h"
#include "platform/tween/ease.h"
#include "platform/tween/ease_values.h"

namespace tarnfell {

// The vehicle's scene-set movement.
struct VehicleFields {
  platform::Ease easeMove = platform::Ease::InOutSine;
  float moveTime = 1.5f;
  float stopTime = 2;
  platform::Vec3 rotateAngles{0, 0, 0};  // the lean: Y yaw, Z roll (X unused)
  float timeToRotate = 0.5f;
  float rotateTimePercentage = 0.5f;  // of moveTime, when the straightening starts
  float movePos = 3;

  static const platform::TuningTable<VehicleFields>& Tuning() {
    using F = VehicleFields;
    static const platform::TuningTable<F> table(
        "Vehicle",
        {{"easeMove", platform::TuneNamed<F>{[](const platform::SceneSection& s, std::string_view field, F& f) {
                                               return platform::ReadEase(s, field, f.easeMove);
                                             },
                                             [](const F& f) {
                                               return nlohmann::json(std::string(platform::EaseName(f.easeMove)));
                                             }}},
         {"moveTime", &F::moveTime, {{0, 600}}},
         {"stopTime", &F::stopTime, {{0, 600}}},
         {"rotateAngles", &F::rotateAngles, {{-180, 180}}},
         {"timeToRotate", &F::timeToRotate, {{0, 600}}},
         {"rotateTimePercentage", &F::rotateTimePercentage, {{0, 1}}},
         {"movePos", &F::movePos, {{-1000, 1000}}}});
    return table;
  }
};

class Vehicle : public platform::Component, public VehicleFields {
 public:
  // ---- Scene-set ----
  platform::Handle<platform::GameObject> playerTransform;
  platform::Handle<platform::GameObject> waterTrail;

  // Raised at each Move with the target X.
  static inline platform::Event<Vehicle&, float> OnAnyMove;

  // Where the next Move goes from X = x.
  float TargetFrom(float x) const { return x == movePos ? -movePos : movePos; }

  void Move();
  void Stop();
  void ReturnRotation();

 private:
  void Start() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void StartGame();
  void EndGame();

  platform::Vec3 playerOffset{0, 0, 0};
};

}  // namespace tarnfell
