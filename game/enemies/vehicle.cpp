/*
 * Swings the vehicle through a chain of delayed calls: Move starts the tweens and schedules
 * ReturnRotation and Stop, and Stop schedules the next Move. LateUpdate carries the player along
 * by the offset taken in Start. EndGame breaks the chain.
 */
#include "game/enemies/vehicle.h"

#include "game/flow/game_manager.h"
#include "platform/tween/tween.h"

namespace tarnfell {

void Vehicle::Start() {
  if (const platform::GameObject* player = playerTransform.get())
    playerOffset = player->transform().position() - transform().position();
}

void Vehicle::LateUpdate() {
  // The offset is added in world axes, so the vehicle's lean does not shift the player.
  if (platform::GameObject* player = playerTransform.get())
    player->transform().SetPosition(transform().position() + playerOffset);
}

void Vehicle::OnEnable() {
  GameManager::OnStartGame.Add(this, &Vehicle::StartGame);
  GameManager::OnEndGame.Add(this, &Vehicle::EndGame);
}

void Vehicle::OnDisable() {
  GameManager::OnStartGame.Remove(this, &Vehicle::StartGame);
  GameManager::OnEndGame.Remove(this, &Vehicle::EndGame);
}

void Vehicle::StartGame() {
  if (platform::GameObject* trail = waterTrail.get()) trail->SetActive(true);
}

void Vehicle::EndGame() {
  CancelInvoke();
  if (platform::GameObject* trail = waterTrail.get()) trail->SetActive(false);
}

void Vehicle::Move() {
  platform::Transform& t = transform();
  const float x = t.position().x;
  const float to = TargetFrom(x);
  // Flips yaw and roll with the direction: 3 to -3 gives 1, the way back -1.
  const float s = to > x ? -1.0f : 1.0f;
  OnAnyMove.Raise(*this, to);
  platform::Tweens::Rotate(t, {0, rotateAngles.y * s, rotateAngles.z * s}, timeToRotate).SetEase(easeMove);
  platform::Tweens::MoveX(t, to, moveTime).SetEase(easeMove);
  // With the defaults the straightening runs from 0.75 s to 1.25 s, inside the 1.5 s move.
  Invoke(&Vehicle::ReturnRotation, moveTime * rotateTimePercentage);
  Invoke(&Vehicle::Stop, moveTime);
}

void Vehicle::ReturnRotation() {
  platform::Tweens::Rotate(transform(), {0, 0, 0}, timeToRotate).SetEase(easeMove);
}

void Vehicle::Stop() { Invoke(&Vehicle::Move, stopTime); }

}  // namespace tarnfell
