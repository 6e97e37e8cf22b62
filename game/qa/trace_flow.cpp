// The level flow's events: scenes, starts and ends of levels, the schedule's
// spawns, every enemy's common death and the enemies that left without one.

#include "game/enemies/enemy_ai.h"
#include "game/flow/enemy_spawn.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/qa/trace.h"

namespace tarnfell::qa {
namespace {

// The level being played, as its data asset is numbered ("Level 1" is 1).
constexpr const char* kLevelNote = "flow.level";

}  // namespace

TARNFELL_TRACE_SOURCE(Flow) {
  log.Listen(log.engine().sceneLoaded, [&log](platform::Scene scene, platform::LoadSceneMode) {
    log.Emit("scene").Field("name", scene.name);
  });
  log.Listen(GameManager::OnStartGame, [&log] {
    log.notes()[kLevelNote] = GameManager::Level() + 1;
    log.Emit("start_game");
  });
  log.Listen(EnemySpawn::OnSpawn, [&log](platform::GameObject& enemy, EnemyType type) {
    const std::string name(EnemyTypeName(type));
    log.Emit("spawn").Field("id", log.Born(enemy, name)).Field("type", name);
  });
  log.Listen(EnemyAI::OnAnyDeath, [&log](EnemyAI& enemy) {
    log.Emit("death")
        .Field("id", log.IdOf(enemy.gameObject()))
        .Field("type", log.TypeOf(enemy.gameObject()))
        .Field("killed", enemy.countKill && GameManager::instance.get() != nullptr);
  });
  log.Listen(EnemyAI::OnAnyLeave, [&log](EnemyAI& enemy) {
    log.Emit("leave").Field("id", log.IdOf(enemy.gameObject())).Field("type", log.TypeOf(enemy.gameObject()));
  });
  log.Listen(GameManager::OnEndGame, [&log] {
    const GameManager* gm = GameManager::instance.get();
    const bool lost = gm && gm->endGame();
    // A win has already moved the stored level on.
    int level = GameManager::Level() + (lost ? 1 : 0);
    if (auto it = log.notes().find(kLevelNote); it != log.notes().end()) level = it->second.get<int>();
    TraceLine line = log.Emit("end_game");
    line.Field("result", lost ? "lose" : "win")
        .Field("level", level)
        .Field("kills", gm ? gm->kills : 0)
        .Field("headshots", gm ? gm->headshot : 0)
        .Field("reward", GameManager::endCoin)
        .Field("coins", GameManager::Coin());
    // The player's life at the end, for balancing: not among the fixed fields.
    if (const Player* player = Player::instance.get()) line.Field("life", player->life);
  });
}

}  // namespace tarnfell::qa
