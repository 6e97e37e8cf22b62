/*
 * Keeps one label in step with the coin total. Creation seeds it from the store, and later totals
 * arrive through events; all of them end in SetText, which also remembers the number so that a new
 * prefix can redraw it.
 */
#include "game/hud/gauges/coin_display.h"

#include <string>
#include <utility>

#include "game/flow/game_manager.h"
#include "game/flow/progress_store.h"
#include "game/progression/upgrade_button.h"
#include "platform/ui/text.h"

namespace tarnfell {

void CoinDisplay::Awake() {
  instance = this;
  text = GetComponent<platform::Text>();
  const int stored = progress::Read(GameManager::coinKey, 0);
  SetText(stored);
}

void CoinDisplay::OnEnable() {
  GameManager::OnSetCoin.Add(this, &CoinDisplay::SetText);
  // The upgrade buttons sit below this folder: they announce each purchase
  // rather than calling the display.
  UpgradeButton::OnPurchase.Add(this, [this](const UpgradeButton::Purchase& p) { SetText(p.coins); });
}
void CoinDisplay::OnDisable() {
  GameManager::OnSetCoin.Remove(this, &CoinDisplay::SetText);
  // Removal goes by owner alone, because the lambda added in OnEnable has no member pointer to
  // name.
  UpgradeButton::OnPurchase.Remove(this);
}

void CoinDisplay::SetText(int coin) {
  // Stored before the label check, so the total is kept even without a label.
  shown_ = coin;
  if (auto* t = text.get()) t->text = prefix_ + std::to_string(coin);
}

void CoinDisplay::SetPrefix(std::string p) {
  prefix_ = std::move(p);
  SetText(shown_);
}

}  // namespace tarnfell
