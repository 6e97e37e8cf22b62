/*
 * Turns player and level events into the combo number, the life text and the fill of the bar. The
 * texts change when an event arrives, while the bar polls the player's normalized life each
 * physics step once the start event has set its flag. Subscriptions last only while a gauge is
 * enabled.
 */
#include "game/hud/gauges/player_gauges.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tarnfell {
namespace {

// A float as C# prints it by default: no decimals when whole.
std::string General(float value) {
  char buf[32];
  // Seven significant digits without trailing zeros: 100.0f gives "100" and 62.5f gives "62.5",
  // but 10000000 would turn into "1e+07".
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

}  // namespace

void ComboUI::OnEnable() { Player::OnAddComboo.Add(this, &ComboUI::Set); }
void ComboUI::OnDisable() { Player::OnAddComboo.Remove(this, &ComboUI::Set); }

void ComboUI::Set(int count) {
  if (auto* t = text.get()) t->text = std::to_string(count);
}

void LifeDisplay::Awake() { text = GetComponent<platform::Text>(); }
void LifeDisplay::OnEnable() {
  Player::OnSetLife.Add(this, &LifeDisplay::Set);
  Player::OnLifeChange.Add(this, &LifeDisplay::OnLifeChange);
  if (const Player* p = Player::instance.get()) Set(p->life);
}

void LifeDisplay::OnDisable() {
  Player::OnSetLife.Remove(this, &LifeDisplay::Set);
  Player::OnLifeChange.Remove(this, &LifeDisplay::OnLifeChange);
}

void LifeDisplay::OnLifeChange(const Player::LifeChange& change) { Set(change.after); }

void LifeDisplay::Set(int toSet) {
  // The maximum is read anew on each call and shows as 0 when there is no player.
  const Player* p = Player::instance.get();
  if (auto* t = text.get()) t->text = std::to_string(toSet) + " / " + General(p ? p->maxLife : 0.0f);
}

void PlayerBar::OnEnable() { GameManager::OnStartGame.Add(this, &PlayerBar::OnStart); }
void PlayerBar::OnDisable() { GameManager::OnStartGame.Remove(this, &PlayerBar::OnStart); }

void PlayerBar::OnStart() {
  start = true;
  if (transform().childCount() > 0) transform().GetChild(0).gameObject().SetActive(true);
}

void PlayerBar::FixedUpdate() {
  platform::Image* i = image.get();
  if (!start || !i) return;
  const float target = Player::NormalizedLife();
  const float step = speed * platform::Time::deltaTime();
  const float now = i->fillAmount;
  // Landing on the target once it is within one step prevents overshoot and jitter. With speed 1
  // and a 0.02 s step, a fill of 1 heading for 0.5 goes to 0.98, and 0.51 goes straight to 0.5.
  i->fillAmount = std::abs(target - now) <= step ? target : now + (target > now ? step : -step);
}

}  // namespace tarnfell
