/*
 * Assembles the player as a chain of nested objects, from Player through Yaw, Pitch, Intro, Shake,
 * Main Camera, Raise and Sway to Gun. Each level carries its own motion, so turning, shaking,
 * kicking and swaying add up instead of overwriting one another. Animators link the levels: the
 * code that triggers a motion and the component that performs it hold the same one. Tuned fields
 * come from the scene's sections, and the wiring is done inside one CreateObject callback, where a
 * component must be created before another can point to it.
 */
#include "game/scenes/main/player_rig.h"

#include <string>

#include "game/flow/explosion_pool.h"
#include "game/hud/sound.h"
#include "game/player/aim_zoom.h"
#include "game/player/cam_transition.h"
#include "game/player/gun_color_gameplay.h"
#include "game/player/gun_sway.h"
#include "game/player/player.h"
#include "game/player/player_controller.h"
#include "game/player/player_shoot.h"
#include "game/progression/gun_display_manger.h"
#include "game/scenes/common/camera_fit.h"
#include "game/scenes/common/identity_gun_variants.h"
#include "game/scenes/common/model.h"
#include "game/scenes/common/particle_look.h"
#include "game/scenes/main/gun_models.h"
#include "game/scenes/main/rig_motion.h"
#include "game/scenes/main/look.h"
#include "game/scenes/main/main_tables.h"
#include "game/scenes/common/scene_parts.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_process_volume.h"

namespace tarnfell {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec3;

// A clip that fails to load is logged and comes back as null, so the rig is still built without
// it.
SoundPtr LoadSound(const std::string& path) {
  try {
    return Sound::Load(path);
  } catch (const std::exception& e) {
    platform::Log::Error(e.what());
    return nullptr;
  }
}

// The flash (models/muzzle_flash, one unit long), on while firing.
GameObject& MuzzleFlash(GameObject& muzzle, float size) {
  // The model is one unit long, so the scale is the flash's length in the muzzle's space.
  GameObject& flash = Child(muzzle, "ArmFire", {0, 0, 0}, {0, 0, 0}, Vec3(size));
  BuildModel(flash, "muzzle_flash", "Muzzle");
  flash.SetActive(false);
  return flash;
}

platform::ParticleSystem& ShotParticles(GameObject& muzzle, const ParticleLook& look) {
  GameObject& o = Child(muzzle, "ShootParticle", {0, 0, 0});
  auto& fx = o.AddComponent<platform::ParticleSystem>();
  look.ApplyTo(fx);
  return fx;
}

// The look is captured by value: the caller passes a temporary, which is gone by the time the pool
// builds a spark.
platform::Prefab SparkTemplate(const ParticleLook& look) {
  return platform::Prefab("Spark", [look](GameObject& o) { look.ApplyTo(o.AddComponent<platform::ParticleSystem>()); });
}

}  // namespace

// The cast limits the table to the tuned base fields; the references wired by BuildPlayerRig are
// not touched.
void ReadPlayerValues(Player& p, const platform::SceneValues& values) {
  platform::SceneValues::Apply(values.Section("Player"), static_cast<PlayerFields&>(p));
}

void ReadPlayerShootValues(PlayerShoot& g, const platform::SceneValues& values) {
  const platform::SceneSection s = values.Section("PlayerShoot");
  platform::SceneValues::Apply(s, static_cast<PlayerShootFields&>(g));
  ShootLayerFields layers;
  // Without the key, the component keeps the mask it already has. With it, the mask is rebuilt
  // from zero, one bit per layer: layers 8 and 10 give 256 + 1024 = 1280. A repeated layer changes
  // nothing, and numbers outside 0 to 31 are skipped because a 32-bit mask has no bit for them.
  // The mask must include kEnemyLayer for the gun to meet the hit zones.
  if (s.Has("enemyLayer")) {
    platform::SceneValues::Apply(s, layers);
    g.enemyLayer = 0;
    for (int l : layers.enemyLayer)
      if (l >= 0 && l < 32) g.enemyLayer |= 1u << l;
  }
}

PlayerRig BuildPlayerRig(platform::Engine& engine, const platform::SceneValues& values, const MainLook& look) {
  PlayerRig rig;
  // An id that names no gun falls back to the AR. This one value then picks the model, its offset,
  // its colours and the size of its flash.
  const Gun gun = GunFromId(GunDisplayManger::gunId()).value_or(Gun::AR);
  RigLookFields rigLook;
  platform::SceneValues::Apply(values.Section("rigLook"), rigLook);
  GunLookFields gunLook;
  platform::SceneValues::Apply(values.Section("gunLook"), gunLook);

  // The pool is made before the player because PlayerShoot is given a reference to it below.
  GameObject& sparks = engine.CreateObject("Sparks", [&](GameObject& o) {
    auto& pool = o.AddComponent<ExplosionPool>();
    pool.templateObject = SparkTemplate(ParticleLook::Read(values.Section("Spark")));
    pool.count = rigLook.sparkCount;
  });

  // The whole rig wakes once it is wired: Awake sees every field set.
  engine.CreateObject("Player", [&](GameObject& o) {
    o.SetTag(std::string(Player::kTag));
    auto& player = o.AddComponent<Player>();
    ReadPlayerValues(player, values);
    auto& voice = o.AddComponent<platform::AudioSource>();
    SoundLookFields sound;
    platform::SceneValues::Apply(values.Section("soundLook"), sound);
    voice.volume = sound.playerVolume;
    player.audioSource = voice;
    // A clip that failed still takes its place as null, so the others keep their positions: AR 0,
    // M2Browning 1, MiniGun 2.
    for (const char* g : {"AR", "M2Browning", "MiniGun"}) player.shootSound.push_back(LoadSound(std::string("Sound/Shoot") + g));
    player.gunStartSound = LoadSound("Sound/GunStart");
    player.ExplosionStunSound = LoadSound("Sound/ExplosionStun");
    // This animator is shared: Player holds it for taking damage, and HitShake, further down the
    // chain, follows the same one.
    auto& hurt = o.AddComponent<platform::Animator>();
    AddHitStates(hurt);
    player.playerTakeDamageAnimator = hurt;

    // The camera's offset is put on the yaw object and the objects down to the camera add none, so
    // both turns pivot at the viewpoint, by default 1.4 up and 2.4 behind the player's origin.
    GameObject& yaw = Child(o, "Yaw", {0, look.camera.height, look.camera.back});
    GameObject& pitch = Child(yaw, "Pitch", {0, 0, 0});
    GameObject& intro = Child(pitch, "Intro", {0, 0, 0});
    auto& introAnim = intro.AddComponent<platform::Animator>();
    introAnim.AddState("Intro");
    introAnim.SetEnabled(false);
    auto& move = intro.AddComponent<IntroMove>();
    move.animator = introAnim;
    move.fromPosition = rigLook.introFrom;
    move.fromEuler = rigLook.introFromEuler;
    CamTransitionFields timing;
    platform::SceneValues::Apply(values.Section("CamTransition"), timing);
    // The camera's move and the transition below take their length from the same value, so that
    // they end together.
    move.time = timing.time;
    // The transition sits on an object of its own: it destroys that object
    // when it ends.
    GameObject& transition = engine.CreateObject("CamTransition");
    auto& cam = transition.AddComponent<CamTransition>();
    cam.animator = introAnim;
    cam.time = move.time;
    // The view comes up out of the dark as the camera moves in.
    GameObject& fade = Child(transition, "Opening Volume", {0, 0, 0});
    auto& volume = fade.AddComponent<platform::PostProcessVolume>();
    volume.tint = rigLook.openingTint;
    volume.weight = 1;
    cam.volume = volume;
    GameObject& shake = Child(intro, "Shake", {0, 0, 0});
    auto& hitShake = shake.AddComponent<HitShake>();
    hitShake.animator = hurt;
    platform::SceneValues::Apply(values.Section("HitShake"), static_cast<HitShakeFields&>(hitShake));

    GameObject& camObj = Child(shake, "Main Camera", {0, 0, 0});
    camObj.SetTag("MainCamera");
    auto& camera = camObj.AddComponent<platform::Camera>();
    // The gun hangs right in front of the camera, and a farther near plane could cut into it.
    camera.nearClipPlane = 0.05f;
    camera.farClipPlane = look.camera.viewDistance;
    auto& zoom = camObj.AddComponent<AimZoom>();
    platform::SceneValues::Apply(values.Section("AimZoom"), static_cast<AimZoomFields&>(zoom));
    // The camera and CameraFit both start from AimZoom's normal view, so the three agree before
    // any zoom.
    camera.fieldOfView = zoom.normalFov;
    auto& fit = camObj.AddComponent<CameraFit>();
    fit.camera = camera;
    fit.fieldOfView = zoom.normalFov;
    fit.minHorizontalFov = look.camera.minHorizontalFov;
    fit.zoom = zoom;
    auto& camAnim = camObj.AddComponent<platform::Animator>();
    AddShootStates(camAnim);
    camAnim.SetFloat("ShootSpeed", 1);
    auto& camKick = camObj.AddComponent<ShotKick>();
    camKick.animator = camAnim;
    // A shot only tilts the view upward; the push backward is left to the gun's own ShotKick.
    camKick.back = 0;
    camKick.climb = rigLook.cameraClimb;

    auto& shoot = camObj.AddComponent<PlayerShoot>();
    ReadPlayerShootValues(shoot, values);
    shoot.cameraAnimator = camAnim;
    shoot.sparkPool = sparks.GetComponent<ExplosionPool>();
    player.playerShoot = shoot;

    auto& controller = o.AddComponent<PlayerController>();
    platform::SceneValues::Apply(values.Section("PlayerController"), static_cast<PlayerControllerFields&>(controller));
    // The names go by axis: turning about X is the pitch and turning about Y is the yaw.
    controller.rotateX = pitch;
    controller.rotateY = yaw;

    GameObject& raise = Child(camObj, "Raise", {0, 0, 0});
    auto& startAnim = raise.AddComponent<platform::Animator>();
    startAnim.AddState("Up");
    startAnim.SetEnabled(false);
    auto& raising = raise.AddComponent<RaiseOnStart>();
    raising.animator = startAnim;
    platform::SceneValues::Apply(values.Section("RaiseOnStart"), static_cast<RaiseOnStartFields&>(raising));
    player.startWeaponAnimator = startAnim;
    // The gun's offset sits here and the Gun object below adds none, so the sway turns the gun
    // about its own origin rather than about the camera.
    GameObject& sway = Child(raise, "Sway", gunLook.Offset(gun));
    // This is the second Animator on the player's object, after the one for damage. Looking one up
    // by type could return the wrong one, so each is passed on by reference.
    auto& lookAnim = o.AddComponent<platform::Animator>();
    controller.sawAnim = lookAnim;
    auto& lag = sway.AddComponent<LookSway>();
    lag.animator = lookAnim;
    lag.degrees = rigLook.swayDegrees;

    GameObject& gunObj = Child(sway, "Gun", {0, 0, 0});
    auto& gunAnim = gunObj.AddComponent<platform::Animator>();
    AddShootStates(gunAnim);
    gunAnim.SetFloat("ShootSpeed", 1);
    shoot.shootAnim = gunAnim;
    auto& kick = gunObj.AddComponent<ShotKick>();
    kick.animator = gunAnim;
    kick.back = rigLook.gunKick;
    kick.climb = rigLook.gunClimb;
    gunObj.AddComponent<GunSway>();
    const GunModel model = BuildGunModel(gunObj, gun, gunLook.Colors(gun));
    // The identity integration's element variants: the model alone is the default look.
    player.skinManager = &AddPlayerGunVariants(gunObj, model, gun);
    // The flash and the particles are children of the model's muzzle, so they follow every kick
    // and sway. A gun model must therefore come with a muzzle, while its barrel may be null.
    shoot.armFire = MuzzleFlash(*model.muzzle, gunLook.Flash(gun));
    shoot.shootParticle = ShotParticles(*model.muzzle, ParticleLook::Read(values.Section("ShootParticle")));
    if (model.barrel) {
      shoot.gunBarrel = *model.barrel;
      // Both factors come from the PlayerShoot section, so this has to follow
      // ReadPlayerShootValues. A gunBarrelSpeed of 50 and a shootTime of 0.1 would give 5.
      model.barrel->speed = shoot.gunBarrelSpeed * shoot.shootTime;
    }
    // In play the model wears the equipped item's colours and hands over its
    // spinning barrel.
    auto& colors = model.root->AddComponent<GunColorGameplay>();
    colors.setColor = model.colors;
    colors.rotate = model.barrel;

    // Woken by the start, destroyed by the end of the level.
    shoot.SetEnabled(false);
    controller.SetEnabled(false);
    player.toDestroy = {platform::Handle<platform::Component>(&shoot), platform::Handle<platform::Component>(&controller)};
    // The rig is filled in here and returned below, which relies on CreateObject running the
    // callback before it returns.
    rig.player = &player;
    rig.shoot = &shoot;
  });
  return rig;
}

}  // namespace tarnfell
