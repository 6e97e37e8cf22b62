#include "game/hud/gauges/coin_display.h"

#include <string>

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
  UpgradeButton::OnPurchase.Remove(this);
}

void CoinDisplay::SetText(int coin) {
  if (auto* t = text.get()) t->text = "$ " + std::to_string(coin);
}

}  // namespace tarnfell
