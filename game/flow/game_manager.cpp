/*
 * Runs a level from its start to a single result and keeps the coin total and level number in the
 * settings store. Start raises OnStartGame, which sets the scroll speed and the spawner going;
 * WinGame or GameOver then pays the reward before raising OnEndGame and starting the summary
 * coroutine. That order matters, because the summary reads the endCoin that SetCoin has just
 * worked out. Store failures are logged and play goes on with the values in memory.
 */
#include "game/flow/game_manager.h"

#include <string>

#include "game/flow/loading_manager.h"

#include "game/hud/end_text_list.h"
#include "platform/analytics/analytics.h"
#include "platform/anim/animator.h"
#include "platform/engine/random.h"
#include "platform/log/log.h"
#include "platform/settings/settings.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace tarnfell {

int GameManager::Level() {
  try {
    return platform::Settings().GetInt(levelKey, 0);
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("Level not read: ") + e.what());
    return 0;
  }
}

void GameManager::Level(int value) {
  try {
    platform::Settings().SetInt(levelKey, value);
  } catch (const std::exception& e) {
    platform::Log::Error("Level " + std::to_string(value) + " not stored: " + e.what());
  }
}

void GameManager::Coin(int value) {
  coin = value;
  OnSetCoin.Raise(coin);
}

void GameManager::ResetStaticsForTests() {
  instance.Reset();
  OnSetCoin.Clear();
  OnStartGame.Clear();
  OnEndGame.Clear();
  coin = 0;
  endCoin = 0;
  bossLevel = false;
}

void GameManager::Awake() {
  instance = this;
  int stored = coin;
  try {
    // A missing key or a failed read both leave the total already in memory.
    stored = platform::Settings().GetInt(coinKey, coin);
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("Coins not read: ") + e.what());
  }
  Coin(stored);
}

void GameManager::Start() {
  // Raised again for listeners that subscribed after Awake had announced the total.
  OnSetCoin.Raise(coin);
  // The identity panel hides itself on OnStartGame (game/identity).
  platform::Analytics::NewProgressionEvent(platform::ProgressionStatus::Start,
                                           std::to_string(Level()), "");
  StartGame();
}

void GameManager::StoreCoin() {
  try {
    platform::Settings().SetInt(coinKey, coin);
  } catch (const std::exception& e) {
    platform::Log::Error("Coin total " + std::to_string(coin) + " not stored: " + e.what());
  }
}

void GameManager::OnDisable() { StoreCoin(); }

void GameManager::StartGame() { OnStartGame.Raise(); }

void GameManager::WinGame() {
  if (complete_) return;
  // Reported before the level number is raised below, so the event names the level just played.
  platform::Analytics::NewProgressionEvent(platform::ProgressionStatus::Complete,
                                           std::to_string(Level()), "");
  SetCoin(1.0f);
  // Set before OnEndGame is raised, so a world piece enabled from then on sees the end and starts
  // frozen.
  complete_ = true;
  Level(Level() + 1);
  OnEndGame.Raise();
  SetPanel("You Win");
  StartCoroutine(AddEndTexts());
}

void GameManager::GameOver() {
  if (endGame_) return;
  platform::Analytics::NewProgressionEvent(platform::ProgressionStatus::Fail,
                                           std::to_string(Level()), "");
  SetCoin(0.5f);
  // Set before the raise, so a handler that calls GameOver again returns at once and the reward is
  // not paid twice.
  endGame_ = true;
  OnEndGame.Raise();
  complete_ = false;
  Invoke(&GameManager::SetYouDiePannel, 0.5f);
  StartCoroutine(AddEndTexts());
}

void GameManager::AddCoin(int /*toAdd*/) { OnSetCoin.Raise(coin); }

void GameManager::ReloadScene() {
  const platform::Scene active = engine().activeScene();
  if (!active.IsValid()) {
    platform::Log::Error("ReloadScene: no active scene");
    return;
  }
  LoadingManager::Load(active.name);
}

void GameManager::SetPanel(const std::string& text) {
  if (auto* label = resultText.get()) label->text = text;
  if (auto* anim = endingCanvasAnim.get()) anim->SetTrigger("Trigger");
}

void GameManager::SetYouDiePannel() { SetPanel("You Lose"); }

void GameManager::SetCoin(float mult) {
  const float r = platform::Random::Range(0.1f, 2.0f);
  const int bonus = static_cast<int>(r * static_cast<float>(kills));
  // With endCoin 20, 10 kills and r = 1.5 the bonus is 15: a win pays 35, a loss 17, as the cast
  // drops the half.
  endCoin = static_cast<int>(static_cast<float>(endCoin + bonus) * mult);
  // Doubled after the cast, so a boss loss on those numbers pays 34, not 35.
  if (bossLevel) endCoin = 2 * endCoin;
  Coin(coin + endCoin);
  // Stored at once, like the level number: a program killed on the end panel
  // keeps the reward it has just shown.
  StoreCoin();
  OnSetCoin.Raise(coin);
}

platform::Routine GameManager::AddEndTexts() {
  EndTextList::Add(endCoin, "+$ ", "");
  co_await platform::WaitForSeconds(timeToAddEndText_);
  EndTextList::Add(kills, "", "Kills");
  co_await platform::WaitForSeconds(timeToAddEndText_);
  // The group is checked again after each wait, since it can be destroyed while the coroutine
  // sleeps.
  if (!canvasGrup) co_return;
  canvasGrup->alpha = 0;
  co_await platform::WaitForEndOfFrame();
  float alpha = 0;
  while (true) {
    // Needs a canvasAnimSpeed above 0, or the loop never ends; at 2 the fade takes half a second.
    alpha += canvasAnimSpeed * platform::Time::deltaTime();
    if (alpha >= 1) break;
    if (!canvasGrup) co_return;
    canvasGrup->alpha = alpha;
    co_await platform::WaitForEndOfFrame();
  }
  if (!canvasGrup) co_return;
  // The loop leaves before writing a value of 1 or more, so full opacity is set here, and only
  // then does the panel take input.
  canvasGrup->alpha = 1;
  canvasGrup->interactable = true;
}

}  // namespace tarnfell
