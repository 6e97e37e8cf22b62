/*
 * Puts gun names and unlock state on screen. The badge and the next-gun view each work once, at
 * start, from a button's state and the current level; the equipped name instead follows the
 * gun-set event while its object is enabled. The event handler and the view both take their
 * wording from GunTitle.
 */
#include "game/scenes/menu/gun_screen_parts.h"

#include "game/flow/game_manager.h"
#include "game/progression/gun_display_manger.h"
#include "game/progression/gun_progression.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tarnfell {

std::string GunTitle(Gun gun) {
  switch (gun) {
    case Gun::AR: return "Assault Rifle";
    case Gun::M2Browning: return "M2 Browning";
    case Gun::MiniGun: return "Minigun";
  }
  // A gun without a case above shows its plain GunName.
  return std::string(GunName(gun));
}

void GunLockBadge::Start() {
  const platform::Button* b = button.get();
  // Also switches the badge off when the button is pressable or missing.
  if (platform::GameObject* o = badge.get()) o->SetActive(b && !b->interactable);
}

void EquippedGunName::OnEnable() { GunDisplayManger::OnSetGun.Add(this, &EquippedGunName::Show); }
void EquippedGunName::OnDisable() { GunDisplayManger::OnSetGun.Remove(this, &EquippedGunName::Show); }

void EquippedGunName::Show(const GunData& gun) {
  if (auto* t = text.get()) t->text = GunTitle(gun.gun);
}

void NextGunView::Start() {
  const int level = GameManager::Level();
  // A gun whose unlock level is the one just reached: the player has it now.
  for (size_t g = 0; g < levelToUnlock.size(); ++g) {
    // Entries of zero or below are skipped, so level 0 announces nothing.
    if (levelToUnlock[g] <= 0 || levelToUnlock[g] != level) continue;
    if (auto* c = caption.get()) {
      c->text = GunTitle(static_cast<Gun>(g)) + " unlocked!";
      c->color = platform::Color(0.35f, 0.95f, 0.5f);
    }
    if (auto* source = audioSource.get(); source && unlockSound) source->PlayOneShot(unlockSound->Clip());
  }
  const int next = GunProgression::NextUnlock(unlockLevel, level);
  if (next < 0) {
    if (auto* done = allUnlocked.get()) done->SetActive(true);
    return;
  }
  // There is no break: if two guns share the level, the later one stays on the card.
  for (size_t g = 0; g < levelToUnlock.size(); ++g) {
    if (levelToUnlock[g] != next) continue;
    const GunDataPtr data = GunData::LoadForId(static_cast<int>(g));
    if (auto* p = picture.get(); p && data) p->sprite = data->gunSprite;
    if (auto* n = name.get()) n->text = GunTitle(static_cast<Gun>(g));
  }
  // The gun can be taken once the level of that number is won.
  if (auto* w = when.get()) w->text = "Unlocks after level " + std::to_string(next);
  if (level <= 1) {
    if (auto* o = popUp.get()) o->SetActive(true);
    // Level 1 with the next unlock at 4 fills a quarter of the bar.
    if (auto* b = bar.get()) b->fillAmount = static_cast<float>(level) / static_cast<float>(next);
  }
}

}  // namespace tarnfell
