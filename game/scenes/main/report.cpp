/*
 * Counts scheduled enemies through the spawner's event while a level runs, then gathers the state
 * of the manager, spawner, player and end panel into a plain struct that FormatReport turns into
 * text. The watch must exist before the first spawn, since it counts only the events it hears. A
 * report can be read at any moment: whatever is absent from the scene leaves its defaults in
 * place.
 */
#include "game/scenes/main/report.h"

#include <algorithm>
#include <sstream>

#include "game/flow/enemy_spawn.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace tarnfell {

// The stored number counts from zero, so a stored 0 is reported as level 1.
MainSceneWatch::MainSceneWatch() : level_(GameManager::Level() + 1) {
  EnemySpawn::OnSpawn.Add(this, [this](platform::GameObject&, EnemyType) { ++scheduled_; });
}

// The listener captures this watch, so it has to be removed before the watch goes away.
MainSceneWatch::~MainSceneWatch() { EnemySpawn::OnSpawn.Remove(this); }

bool MainSceneWatch::Finished(const platform::Engine& engine) const {
  const GameManager* gm = GameManager::instance.get();
  if (!gm || !(gm->complete() || gm->endGame())) return false;
  const platform::GameObject* buttons = engine.Find("Buttons");
  const auto* group = buttons ? buttons->GetComponent<platform::CanvasGroup>() : nullptr;
  // Without a group nothing is left to wait for.
  return !group || group->interactable;
}

MainSceneReport MainSceneWatch::Read(const platform::Engine& engine) const {
  MainSceneReport r;
  r.level = level_;
  // Static calls supply the coins and stored level, so both are filled in even when no manager
  // exists.
  r.coins = GameManager::Coin();
  r.storedLevel = GameManager::Level();
  const GameManager* gm = GameManager::instance.get();
  if (!gm) return r;
  r.present = true;
  r.killed = gm->kills;
  r.won = gm->complete();
  r.ended = gm->complete() || gm->endGame();
  if (r.ended) r.reward = GameManager::endCoin;
  r.rewardStored = gm->rewardStored();
  r.spawned = scheduled_;
  // With 12 registered and 9 of them scheduled, 3 are missiles; the clamp gives 0 if the spawner's
  // count is the smaller.
  if (const EnemySpawn* spawn = EnemySpawn::instance.get()) r.missiles = std::max(0, spawn->enemySpawned - scheduled_);
  if (const Player* player = Player::instance.get()) {
    r.life = player->life;
    r.maxLife = static_cast<int>(player->maxLife);
  }
  if (const platform::GameObject* o = engine.Find("Result"))
    if (const auto* label = o->GetComponent<platform::Text>()) r.result = label->text;
  r.panelReady = Finished(engine);
  return r;
}

std::string FormatReport(const MainSceneReport& r) {
  std::ostringstream out;
  if (!r.present) {
    out << "no level running\n";
    return out.str();
  }
  out << "level: " << r.level << "\n";
  out << "enemies: " << r.spawned << " spawned, " << r.killed << " killed\n";
  out << "missiles: " << r.missiles << " fired\n";
  // A maximum of 0 stands for a missing player, whose line is left out.
  if (r.maxLife > 0) out << "life: " << r.life << " of " << r.maxLife << "\n";
  if (!r.ended) {
    out << "result: still playing\n";
  } else {
    // A loss shows its headline half a second late; the outcome is known at once.
    const std::string headline = r.result.empty() ? (r.won ? "You Win" : "You Lose") : r.result;
    out << "result: " << headline << (r.panelReady ? "" : " (end panel not yet interactable)") << "\n";
  }
  out << "reward: " << r.reward << " coins" << (r.ended && !r.rewardStored ? " (not stored)" : "") << "\n";
  out << "coins: " << r.coins << "\n";
  out << "stored level: " << r.storedLevel << "\n";
  return out.str();
}

}  // namespace tarnfell
