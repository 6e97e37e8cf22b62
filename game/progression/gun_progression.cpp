/*
 * Decides at start which gun unlock the panel counts toward, then animates it. Start fixes
 * nextLevel and currentLevel and switches the panels; the Fill coroutine takes both numbers from
 * there, moves the bars and reveals the outcome. Both must therefore be set before Fill is
 * started.
 */
#include "game/progression/gun_progression.h"

#include <algorithm>

#include "game/flow/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"

namespace tarnfell {
namespace {

void Show(const platform::Handle<platform::GameObject>& o, bool active) {
  if (platform::GameObject* g = o.get()) g->SetActive(active);
}

}  // namespace

// The last matching entry wins, so order matters: for level 7, the list 20, 10, 5 gives 10, while
// 5, 10, 20 would give 20.
int GunProgression::NextUnlock(const std::vector<int>& unlockLevel, int level) {
  int next = -1;
  for (int entry : unlockLevel)
    if (entry >= level) next = entry;
  return next;
}

void GunProgression::Start() {
  nextLevel = -1;
  currentLevel = GameManager::Level();
  if (currentLevel <= 1) {
    for (auto& o : toDisable) Show(o, false);
    return;
  }
  nextLevel = NextUnlock(unlockLevel, currentLevel);
  StartCoroutine(Fill());
  if (nextLevel == -1) {
    if (platform::Transform* parent = transform().parent())
      if (platform::Transform* grand = parent->parent()) grand->gameObject().SetActive(false);
    Show(weaponSelect, true);
    Show(popUpGun, false);
    return;
  }
  Show(popUpGun, true);
  if (currentLevel == nextLevel) Show(weaponSelect, true);
}

void GunProgression::SetFill(float amount) {
  for (auto& bar : barImage)
    if (platform::Image* i = bar.get()) i->fillAmount = amount;
}

platform::Routine GunProgression::Fill() {
  // Only an unlock level ahead gets here: N >= L >= 2.
  const int n = nextLevel, l = currentLevel;
  if (n <= 0) co_return;
  // With the unlock at 10 and level 7 the bars go from 0.6 to 0.7; at level 10 they end at 1.
  float current = static_cast<float>(l - 1) / static_cast<float>(n);
  const float target = static_cast<float>(l) / static_cast<float>(n);
  // Set before the wait, so the bars already show the old share during startTime.
  SetFill(current);
  co_await platform::WaitForSeconds(startTime);
  while (current < target) {
    // The min makes the last step land exactly on the target, which ends the loop without
    // overshoot.
    current = std::min(target, current + fillSpeed * platform::Time::deltaTime());
    SetFill(current);
    co_await platform::WaitForEndOfFrame();
  }
  const bool unlocked = n == l;
  if (unlocked)
    if (auto* source = audioSource.get(); source && unlockSound) source->PlayOneShot(unlockSound->Clip());
  // Both lists are walked in either outcome, and hidden entries wait as well: with two no-reward
  // objects and 0.3 seconds, the first reward appears about 0.9 seconds after the fill.
  for (auto& o : noRewardObject) {
    co_await platform::WaitForSeconds(timeToShowReward);
    Show(o, !unlocked);
  }
  for (auto& o : rewardObject) {
    co_await platform::WaitForSeconds(timeToShowReward);
    Show(o, unlocked);
  }
}

}  // namespace tarnfell
