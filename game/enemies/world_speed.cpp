#include "game/enemies/world_speed.h"

#include "game/enemies/world_speed_manager.h"
#include "game/flow/game_manager.h"

namespace tarnfell {

void WorldSpeed::Start() {
  startX_ = transform().position().x;
  OnStart();
}

void WorldSpeed::OnEnable() {
  GameManager::OnEndGame.Add(this, &WorldSpeed::OnEndGame);
  // A piece made after the end (an obstacle) would otherwise glide through a
  // frozen world.
  if (auto* gm = GameManager::instance.get(); gm && (gm->complete() || gm->endGame())) endGame_ = true;
}

void WorldSpeed::OnDisable() { GameManager::OnEndGame.Remove(this, &WorldSpeed::OnEndGame); }

void WorldSpeed::OnEndGame() { endGame_ = true; }

void WorldSpeed::Update() {
  if (endGame_) return;
  OnUpdate();
  const WorldSpeedManager* manager = WorldSpeedManager::instance.get();
  const float speed = manager ? manager->speed : 0.0f;
  platform::Transform& t = transform();
  const platform::Vec3 step = platform::kForward * (speed * platform::Time::deltaTime());
  // One write instead of the step's and the X fix's: the position the step
  // alone would leave is worked out as reading it back would (through the
  // parent's matrix and back), so the numbers stay the same.
  platform::Vec3 p = t.position() + t.rotation() * step;
  if (const platform::Transform* up = t.parent()) p = up->TransformPoint(up->InverseTransformPoint(p));
  p.x = startX_;
  t.SetPosition(p);
}

}  // namespace tarnfell
