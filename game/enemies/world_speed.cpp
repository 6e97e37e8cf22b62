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
  t.Translate(platform::kForward * (speed * platform::Time::deltaTime()), platform::Space::Self);
  platform::Vec3 p = t.position();
  p.x = startX_;
  t.SetPosition(p);
}

}  // namespace tarnfell
