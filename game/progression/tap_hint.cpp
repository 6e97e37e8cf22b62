/*
 * Carries a refused tap to the screen: the control's event runs Refused, which gets its text from
 * `message` and hands it to Show, whose timer then runs Hide.
 */
#include "game/progression/tap_hint.h"

#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace tarnfell {

void TapHint::Show(const std::string& message) {
  if (auto* t = text.get()) t->text = message;
  if (auto* o = line.get()) o->SetActive(true);
  // Drops the hide left by an earlier Show: with showTime 1.5, messages at 0 s and 1 s end at 2.5
  // s, not 1.5 s.
  CancelInvoke(&TapHint::Hide);
  Invoke(&TapHint::Hide, showTime, platform::TimeKind::Unscaled);
}

void TapHint::Hide() {
  if (auto* o = line.get()) o->SetActive(false);
}

void RefusedTapHint::OnEnable() {
  if (!control) control = GetComponent<platform::Selectable>();
  if (auto* c = control.get()) c->onRefusedTap.Add(this, &RefusedTapHint::Refused);
}

void RefusedTapHint::OnDisable() {
  if (auto* c = control.get()) c->onRefusedTap.Remove(this, &RefusedTapHint::Refused);
}

void RefusedTapHint::Refused() {
  if (!message) return;
  const std::string line = message();
  // The scene's one line, wherever the recipe put it.
  if (!hint) hint = engine().FindObjectOfType<TapHint>(true);
  if (auto* h = hint.get(); h && !line.empty()) h->Show(line);
}

std::string UpgradeRefusal(int level, int levels, int price, int coins) {
  // Tested before the coins, so a finished upgrade never asks for more: with 5 prices, level 4 is
  // the last.
  if (level >= levels - 1) return "Fully upgraded";
  if (coins < price) return "Not enough coins: " + std::to_string(price - coins) + " more needed";
  return {};
}

}  // namespace tarnfell
