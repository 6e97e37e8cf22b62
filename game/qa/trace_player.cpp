// The player's events: shots and the hits they deal, the player's life,
// power-ups, the fire-rate combo, purchases and the equipped gun.

#include "game/enemies/enemy_ai.h"
#include "game/player/player.h"
#include "game/player/player_shoot.h"
#include "game/player/power_up.h"
#include "game/progression/gun_display_manger.h"
#include "game/progression/upgrade_button.h"
#include "game/qa/trace.h"

namespace tarnfell::qa {

// Turns what the player does into trace lines: listeners are registered on the events of the gun,
// player, power-ups, upgrade buttons and gun display, and each one writes a line when its event is
// raised. Nothing is kept between events here; ids come from the log, which is asked by game
// object.
TARNFELL_TRACE_SOURCE(Player) {
  log.Listen(PlayerShoot::OnShot, [&log](const PlayerShoot& gun) {
    log.Emit("shot").Field("gun", std::string(GunName(static_cast<Gun>(gun.gun)))).Field("shoot_time", gun.shootTime);
  });
  log.Listen(PlayerShoot::OnHitEnemy, [&log](EnemyAI& enemy, bool head, int damage) {
    log.Emit("hit")
        .Field("id", log.IdOf(enemy.gameObject()))
        .Field("type", log.TypeOf(enemy.gameObject()))
        .Field("head", head)
        .Field("damage", damage);
  });
  log.Listen(Player::OnLifeChange, [&log](const Player::LifeChange& c) {
    // Hit is the one cause told apart as a loss. Any other cause lands in the heal branch, so a
    // new cause added to the enum would be logged as player_heal with source "powerup" until it
    // gets a case here.
    if (c.cause == Player::LifeChange::Cause::Hit) {
      log.Emit("player_hit").Field("damage", c.damage).Field("life_before", c.before).Field("life_after", c.after);
    } else {
      // The amount healed is not a field; a reader takes it from the two life values, so 60 to 80
      // is a heal of 20.
      log.Emit("player_heal")
          .Field("life_before", c.before)
          .Field("life_after", c.after)
          .Field("source", c.cause == Player::LifeChange::Cause::Regen ? "regen" : "powerup");
    }
  });
  log.Listen(PowerUp::OnSpawned, [&log](PowerUp& p) {
    const std::string type(p.TypeName());
    // The spawn takes its id from Born and the taking from IdOf, both by the power-up's game
    // object, so the spawn has to be logged first.
    log.Emit("powerup_spawned").Field("id", log.Born(p.gameObject(), type)).Field("type", type);
  });
  log.Listen(PowerUp::OnTaken, [&log](PowerUp& p) {
    log.Emit("powerup_taken").Field("id", log.IdOf(p.gameObject())).Field("type", std::string(p.TypeName()));
  });
  log.Listen(Player::OnCombo, [&log](int count, float shootTime) {
    log.Emit("combo").Field("count", count).Field("shoot_time", shootTime);
  });
  log.Listen(UpgradeButton::OnPurchase, [&log](const UpgradeButton::Purchase& p) {
    log.Emit("purchase")
        .Field("gun", std::string(GunName(p.gun)))
        .Field("upgrade", std::string(UpgradeButton::UpgradeName(p.upgrade)))
        .Field("level", p.level)
        .Field("price", p.price)
        .Field("coins", p.coins);
  });
  log.Listen(GunDisplayManger::OnSetGun, [&log](const GunData& d) {
    log.Emit("equip_gun").Field("gun", std::string(GunName(d.gun)));
  });
}

}  // namespace tarnfell::qa
