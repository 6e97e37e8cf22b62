/*
 * Links a gun model to the equipped item's colours and to PlayerShoot, whose Update switches the
 * barrel on and off.
 */
#include "game/player/gun_color_gameplay.h"

#include "game/player/gun_skin.h"
#include "game/player/player_shoot.h"

namespace tarnfell {

void GunColorGameplay::Start() {
  if (const KeltoDNADefaultItem* item = EquippedItems::Current())
    if (GunSetColor* tint = setColor.get()) tint->SetColor(*item);
  if (PlayerShoot* shoot = PlayerShoot::instance.get()) shoot->gunBarrel = rotate;
}

}  // namespace tarnfell
