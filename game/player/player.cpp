/*
 * Keeps the player's life and fire-rate combo and carries the rig through a level's start and end.
 * A hit in TakeDamage resets lifeTimer, which Update counts up before it heals. StartGame can run
 * twice, the second call coming from the end of the convoy turn. Awake must come first, as it sets
 * maxLife, the cap for healing.
 */
#include "game/player/player.h"

#include <algorithm>
#include <cmath>

#include "game/flow/game_manager.h"
#include "game/player/player_shoot.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/random.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"

namespace tarnfell {

float Player::NormalizedLife() {
  const Player* p = instance.get();
  return p && p->maxLife > 0 ? static_cast<float>(p->life) / p->maxLife : 0.0f;
}

void Player::Awake() {
  if (const KeltoDNADefaultItem* item = EquippedItems::Current(); item && skinManager) {
    skinManager->UpdateSkin(*item);
  } else if (auto* look = defaultObject.get()) {
    look->SetActive(true);
  }
  // instance and maxLife are set before the event goes out, so a listener calling NormalizedLife
  // already gets 1.
  instance = this;
  maxLife = static_cast<float>(life);
  OnSetLife.Raise(life);
}

void Player::OnEnable() {
  GameManager::OnEndGame.Add(this, &Player::RemoveComponents);
  GameManager::OnStartGame.Add(this, &Player::StartGame);
  // The pointer is read at this moment, so an event supplied later is not heard until the next
  // enable.
  if (EquippedItems::onEquipped) EquippedItems::onEquipped->Add(this, &Player::UpdateSkin);
}

void Player::OnDisable() {
  GameManager::OnEndGame.Remove(this, &Player::RemoveComponents);
  GameManager::OnStartGame.Remove(this, &Player::StartGame);
  if (EquippedItems::onEquipped) EquippedItems::onEquipped->Remove(this, &Player::UpdateSkin);
}

void Player::UpdateSkin(const KeltoDNADefaultItem& item) {
  if (auto* skin = skinManager.get()) skin->UpdateSkin(item);
}

namespace {
// Euler angles, each in [0, 360).
platform::Vec3 Wrap360(platform::Vec3 e) {
  for (int i = 0; i < 3; ++i) {
    // fmod keeps the sign, so -30 stays -30 and needs the added turn to become 330.
    e[i] = std::fmod(e[i], 360.0f);
    if (e[i] < 0) e[i] += 360.0f;
  }
  return e;
}
}  // namespace

int Player::Clamped(float value) const { return static_cast<int>(std::clamp(value, 0.0f, maxLife)); }

void Player::Update() {
  lifeTimer += platform::Time::deltaTime();
  // The timer also runs at full life, and a hit resets it, so the wait counts from the last hit or
  // regeneration step.
  if (lifeTimer > timeToHeal && life >= 1 && static_cast<float>(life) < maxLife) {
    lifeTimer = 0;
    const int before = life;
    life = Clamped(static_cast<float>(life + toHeal));
    OnLifeChange.Raise({LifeChange::Cause::Regen, 0, before, life});
  }
}

bool Player::TakeDamage(platform::Transform* attacker, int damage) {
  attackEnemy = attacker ? &attacker->gameObject() : nullptr;
  lifeTimer = 0;
  // Once the level is lost, a second blast in the same moment must not lift
  // the player back to 1 life.
  if (life <= 0) return false;
  const int before = life;
  if (life == 1) {
    life = 0;
    OnLifeChange.Raise({LifeChange::Cause::Hit, damage, before, life});
    Die();
    return true;
  }
  // With maxLife 100, a hit of 30 takes 60 to 30; 25 is then halved to 12 and leaves 18; 20
  // exceeds 18 and leaves 1. Testing for excess first means the halving branch sees damage no
  // larger than life, so from 2 or more it cannot reach 0; the full-damage branch can, hence its
  // own floor.
  if (damage > life) {
    life = 1;
  } else if (maxLife * 0.5f > static_cast<float>(life)) {
    life -= damage / 2;
  } else {
    life -= damage;
    if (life == 0) life = 1;
  }
  OnLifeChange.Raise({LifeChange::Cause::Hit, damage, before, life});
  if (auto* a = playerTakeDamageAnimator.get()) a->SetTrigger("TakeDamage");
  return false;
}

void Player::Die() {
  if (auto* gm = GameManager::instance.get()) gm->GameOver();
}

void Player::Heal(int amount) {
  const int before = life;
  life = Clamped(static_cast<float>(amount + life));
  if (life != before) OnLifeChange.Raise({LifeChange::Cause::PowerUp, 0, before, life});
}

void Player::StartFireRatePowerUp() {
  if (powerUpCombo >= maxCombo) return;
  PlayerShoot* shoot = playerShoot.get();
  if (powerUpCombo == 0 && shoot) {
    shootSpeed = shoot->shootTime;
    shootAnimSpeed = shoot->cameraAnimator ? shoot->cameraAnimator->GetFloat("ShootSpeed") : 0.0f;
  }
  ++powerUpCombo;
  OnAddComboo.Raise(powerUpCombo);
  // Scales the values saved at step 0, so steps do not compound: with powerUpMult 0.1 the factors
  // are 0.9, 0.8 and 0.7.
  const float a = 1 - powerUpMult * static_cast<float>(powerUpCombo);
  if (shoot) {
    shoot->UpdateFireRate(a * shootSpeed, a * shootAnimSpeed);
    OnCombo.Raise(powerUpCombo, shoot->shootTime);
  } else {
    platform::Log::Error("Player on '" + gameObject().name() + "': no gun for the fire-rate combo");
  }
}

void Player::PlaySound(const SoundPtr& sound) {
  if (auto* src = audioSource.get(); src && sound) src->PlayOneShot(sound->Clip());
}

void Player::PlayShootSound(int gun) {
  auto* src = audioSource.get();
  if (!src) return;
  src->pitch = platform::Random::Range(minPitch, maxPitch);
  if (gun >= 0 && gun < static_cast<int>(shootSound.size()) && shootSound[gun])
    src->PlayOneShot(shootSound[gun]->Clip());
  // PlaySound shares this source, so the shot's pitch must not stay on it.
  src->pitch = 1;
}

void Player::StartGame() {
  PlaySound(gunStartSound);
  if (!isConvoy) {
    for (const auto& c : toDestroy)
      if (auto* comp = c.get()) comp->SetEnabled(true);
    if (auto* a = startWeaponAnimator.get()) a->SetEnabled(true);
    return;
  }
  const platform::GameObject* target = convoyToLook.get();
  if (!target) {
    platform::Log::Error("Player on '" + gameObject().name() + "': isConvoy without a convoyToLook; no turn");
    isConvoy = false;
    StartGame();
    return;
  }
  // The rig takes the yaw alone and so stays level, while the camera takes the pitch as well.
  const platform::Vec3 dir = target->transform().position() - transform().position();
  const platform::Vec3 look = Wrap360(platform::EulerAngles(platform::LookRotation(dir, platform::kUp)));
  platform::Tweens::Rotate(transform(), {0, look.y, 0}, convoyToLookTime)
      .OnComplete([self = platform::Handle<Player>(this)] {
        if (self) self->StartGame();
      });
  if (platform::Camera* cam = platform::Camera::main())
    platform::Tweens::Rotate(cam->transform(), look, convoyToLookTime);
  // Sends the call made at the end of the turn down the waking branch; left set, it would start
  // another turn.
  isConvoy = false;
}

void Player::RemoveComponents() {
  for (const auto& c : toDestroy)
    if (auto* comp = c.get()) platform::Destroy(*comp);
}

}  // namespace tarnfell
