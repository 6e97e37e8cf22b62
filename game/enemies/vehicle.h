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
#include "platform/tween/ease.h"

namespace tarnfell {

class Vehicle : public platform::Component {
 public:
  // ---- Scene-set ----
  platform::Handle<platform::GameObject> playerTransform;
  platform::Handle<platform::GameObject> waterTrail;
  platform::Ease easeMove = platform::Ease::InOutSine;
  float moveTime = 1.5f;
  float stopTime = 2;
  platform::Vec3 rotateAngles{0, 0, 0};  // the lean: Y yaw, Z roll (X unused)
  float timeToRotate = 0.5f;
  float rotateTimePercentage = 0.5f;  // of moveTime, when the straightening starts
  float movePos = 3;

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
