#include "game/flow/game_manager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/flow/loading_manager.h"
#include "game/flow/progress_store.h"

#include "game/hud/end_text_list.h"
#include "platform/analytics/analytics.h"
#include "platform/anim/animator.h"
#include "platform/engine/random.h"
#include "platform/log/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace tarnfell {

int GameManager::Level() { return progress::Read(levelKey, 0); }

void GameManager::Level(int value) { progress::Change("the level number").Set(levelKey, value).Commit(); }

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
  Coin(progress::Read(coinKey, coin));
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
  // Rewards and purchases store the total as they happen; this catches a
  // total set in memory alone, and never writes over what it could not read.
  if (progress::Blocked(coinKey) || progress::Read(coinKey, coin) == coin) return;
  progress::Change("the coin total " + std::to_string(coin)).Set(coinKey, coin).Commit();
}

void GameManager::OnDisable() { StoreCoin(); }

void GameManager::StartGame() { OnStartGame.Raise(); }

void GameManager::WinGame() {
  if (complete_) return;
  const int level = Level();
  platform::Analytics::NewProgressionEvent(platform::ProgressionStatus::Complete, std::to_string(level), "");
  const int total = Reward(1.0f);
  complete_ = true;
  // The reward and the next level number are one change: a program killed
  // between them would pay the same level again at its next start.
  progress::Change change("the reward of " + std::to_string(endCoin) + " coins and the level number " +
                          std::to_string(level + 1));
  change.Set(coinKey, total).Set(levelKey, progress::AddWithin(levelKey, level, 1));
  PayReward(change, total);
  OnEndGame.Raise();
  SetPanel("You Win");
  StartCoroutine(AddEndTexts());
}

void GameManager::GameOver() {
  if (endGame_) return;
  platform::Analytics::NewProgressionEvent(platform::ProgressionStatus::Fail,
                                           std::to_string(Level()), "");
  const int total = Reward(0.5f);
  progress::Change change("the reward of " + std::to_string(endCoin) + " coins");
  PayReward(change.Set(coinKey, total), total);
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

int GameManager::Reward(float mult) {
  const float r = platform::Random::Range(0.1f, 2.0f);
  const int64_t bonus = static_cast<int64_t>(r * static_cast<float>(kills));
  // Held inside 32 bits at each step: a tuned base near the top neither wraps
  // nor reaches the undefined conversion of a float too big for an int.
  const float f = static_cast<float>(int64_t{endCoin} + bonus) * mult;
  constexpr float kTop = 2147483648.0f;
  endCoin = f >= kTop ? INT32_MAX : f <= -kTop ? INT32_MIN : static_cast<int>(f);
  if (bossLevel) endCoin = static_cast<int>(std::clamp<int64_t>(2 * int64_t{endCoin}, INT32_MIN, INT32_MAX));
  return progress::AddWithin(coinKey, coin, endCoin);
}

void GameManager::PayReward(progress::Change& change, int total) {
  rewardStored_ = change.Commit();
  // A reward that is not stored is not shown as the total either: the
  // player's real total is what the store still holds.
  if (rewardStored_) {
    Coin(total);
  } else {
    OnSetCoin.Raise(coin);
  }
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
