/*
 * Builds the demo in code: world settings, camera and sun first, then the driver, the crowd, the
 * optional extras and the UI. Small helpers make an object or component and return it by
 * reference, so the builders can set it further or store it in the driver. The driver ties the
 * parts together: builders fill its handles, widgets call back into it, and it animates what the
 * handles point at. A render texture also joins two builders, drawn by the preview camera in one
 * and shown by an image in the other.
 */
#include "tools/tarnfell/demo_scene.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_process_volume.h"
#include "platform/render/render_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "tools/tarnfell/demo_driver.h"

namespace tarnfell {
namespace {

using namespace platform;

GameObject& Place(Engine& e, std::string_view name, const Vec3& pos, const Vec3& euler = {0, 0, 0},
                  const Vec3& scale = {1, 1, 1}) {
  GameObject& o = e.CreateObject(std::string(name));
  o.transform().SetPosition(pos);
  o.transform().SetEulerAngles(euler);
  o.transform().SetLocalScale(scale);
  return o;
}

MeshRenderer& Model(GameObject& o, MeshPtr mesh, MaterialPtr material) {
  auto& r = o.AddComponent<MeshRenderer>();
  r.mesh = std::move(mesh);
  r.SetSharedMaterial(std::move(material));
  return r;
}

GameObject& Ui(Engine& e, std::string_view name, GameObject& parent, const RectLayout& layout) {
  GameObject& o = e.CreateObject(std::string(name));
  o.transform().SetParent(&parent.transform(), false);
  o.AddComponent<RectTransform>().layout = layout;
  return o;
}

Image& Fill(GameObject& o, const Color& c) {
  auto& img = o.AddComponent<Image>();
  img.color = c;
  return img;
}

Text& Label(GameObject& o, std::string text, int size, TextAnchor align = TextAnchor::MiddleCenter,
            bool bold = false) {
  auto& t = o.AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.alignment = align;
  t.bold = bold;
  return t;
}

RectLayout At(Vec2 anchor, Vec2 pivot, Vec2 offset, Vec2 size) { return {anchor, anchor, pivot, offset, size}; }
// The anchors span the whole parent, so the size is a difference from the parent's: Stretched(7)
// gives -14, which makes the checkmark 26 by 26 inside the 40 by 40 toggle.
RectLayout Stretched(float inset = 0) { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}}; }

void BuildWorld() {
  // Reset comes first so that settings not assigned below do not keep values from a scene built
  // earlier.
  RenderSettings::Reset();
  RenderSettings& rs = RenderSettings::current();
  rs.skybox = MakeMaterial(Color(0.18f, 0.42f, 0.85f), Shading::Sky, "Demo Sky");
  rs.skybox->secondaryColor = Color(0.78f, 0.86f, 0.95f);
  rs.skyColor = rs.skybox->color;
  rs.ambientLight = Color(0.38f, 0.42f, 0.48f);
  rs.fog = true;
  // Taken from the sky material rather than repeated, so the fog keeps matching the sky if that
  // colour is changed.
  rs.fogColor = rs.skybox->secondaryColor;
  rs.fogStartDistance = 40;
  rs.fogEndDistance = 260;
}

// The meshes and materials are made once and shared by all the objects of a pair, which is what
// lets the renderer draw them as instances. Giving each object its own material would defeat the
// instancing figure.
void BuildCrowd(Engine& e, int count) {
  const MeshPtr meshes[5] = {Meshes::Box(), Meshes::Sphere(), Meshes::Cylinder(), Meshes::Cone(), Meshes::Capsule()};
  const MaterialPtr materials[5] = {
      MakeMaterial(Color(0.85f, 0.3f, 0.25f), Shading::Lit, "Hull"),
      MakeMaterial(Color(0.55f, 0.55f, 0.5f), Shading::Lit, "Rock"),
      MakeMaterial(Color(0.9f, 0.9f, 0.85f), Shading::Lit, "Funnel"),
      MakeMaterial(Color(0.3f, 0.6f, 0.3f), Shading::Lit, "Buoy"),
      MakeMaterial(Color(0.95f, 0.7f, 0.2f), Shading::Lit, "Missile"),
  };
  for (int i = 0; i < count; ++i) {
    // Each group of five takes one slot, with 20 slots to a row. Object 107 is pair 2 in slot 21,
    // the second slot of the second row: x is -48 + 5 + 1.6 = -41.4 and z is 40 + 14 + 5 = 59. The
    // default 200 objects fill two rows.
    const int pair = i % 5, slot = i / 5;
    const float x = -48.0f + static_cast<float>(slot % 20) * 5.0f + static_cast<float>(pair) * 0.8f;
    const float z = 40.0f + static_cast<float>(slot / 20) * 14.0f + static_cast<float>(pair) * 2.5f;
    // 37 shares no factor with 360, so the headings look scattered but are the same on each build,
    // and none repeats within 360 objects.
    auto& o = Place(e, "Crowd " + std::to_string(i), {x, 0.9f, z}, {0, static_cast<float>(i * 37 % 360), 0},
                    {1.6f, 1.6f, 1.6f});
    Model(o, meshes[pair], materials[pair]);
  }
}

void BuildUi(Engine& e, DemoDriver& driver, const RenderTexturePtr& preview) {
  // The callbacks capture this handle, not the reference, and test it on each call, so a widget
  // that outlives the driver does nothing instead of reaching a destroyed object.
  Handle<DemoDriver> d(driver);
  auto& canvasObj = e.CreateObject("Canvas");
  auto& canvas = canvasObj.AddComponent<Canvas>();
  canvas.referenceResolution = {1280, 720};
  canvas.matchWidthOrHeight = 0.5f;

  auto& panel = Ui(e, demo::kTitlePanel, canvasObj, At({0.5f, 1}, {0.5f, 1}, {0, -16}, {520, 72}));
  Fill(panel, Color(0.06f, 0.08f, 0.12f, 0.9f));
  Label(Ui(e, demo::kTitle, panel, Stretched()), "TARNFELL DEMO", 44, TextAnchor::MiddleCenter, true).color =
      Color::White();

  auto& raw = Ui(e, demo::kPreviewImage, canvasObj, At({0, 1}, {0, 1}, {16, -16}, {200, 200}));
  raw.AddComponent<RawImage>().texture = preview;
  // The preview starts 16 below the top and is 200 high, so it ends at 216; an offset of 224
  // leaves a gap of 8. Moving or resizing the preview means changing this too.
  auto& status = Label(Ui(e, "Status", canvasObj, At({0, 1}, {0, 1}, {16, -224}, {320, 36})), "Shots: 0", 26,
                       TextAnchor::MiddleLeft);
  driver.status = status;

  // Fire button, bottom right.
  auto& fireObj = Ui(e, "Fire Button", canvasObj, At({1, 0}, {1, 0}, {-24, 24}, {200, 84}));
  Fill(fireObj, Color(0.9f, 0.45f, 0.1f));
  auto& fire = fireObj.AddComponent<Button>();
  fire.onClick.Add(&driver, [d] { if (d) d->Fire(); });
  Label(Ui(e, "Label", fireObj, Stretched()), "FIRE", 36, TextAnchor::MiddleCenter, true);

  // Tint slider, bottom left.
  auto& sliderObj = Ui(e, "Tint Slider", canvasObj, At({0, 0}, {0, 0}, {24, 28}, {320, 28}));
  Fill(sliderObj, Color(0.2f, 0.22f, 0.26f, 0.9f));
  auto& fillObj = Ui(e, "Fill", sliderObj, Stretched());
  Fill(fillObj, Color(1.0f, 0.6f, 0.25f));
  // Anchored over the full height of the track, so 12 is added to its 28: the handle is 40 tall
  // and sticks out by 6 above and below.
  auto& handleObj = Ui(e, "Handle", sliderObj, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 12}});
  Fill(handleObj, Color::White());
  auto& slider = sliderObj.AddComponent<Slider>();
  slider.fillRect = fillObj.GetComponent<RectTransform>();
  slider.handleRect = handleObj.GetComponent<RectTransform>();
  // Must equal the weight BuildExtras gives the tint volume, or the slider would show a value that
  // is not in effect until it is moved.
  slider.SetValueWithoutNotify(0.15f);
  slider.onValueChanged.Add(&driver, [d](float v) { if (d) d->SetTint(v); });
  Label(Ui(e, "Tint Label", canvasObj, At({0, 0}, {0, 0}, {24, 60}, {320, 30})), "Tint", 24,
        TextAnchor::MiddleLeft);

  // Music toggle.
  auto& toggleObj = Ui(e, "Music Toggle", canvasObj, At({0, 0}, {0, 0}, {24, 100}, {40, 40}));
  Fill(toggleObj, Color(0.2f, 0.22f, 0.26f, 0.9f));
  auto& check = Fill(Ui(e, "Checkmark", toggleObj, Stretched(7)), Color(0.3f, 0.9f, 0.4f));
  auto& toggle = toggleObj.AddComponent<Toggle>();
  toggle.graphic = check;
  toggle.onValueChanged.Add(&driver, [d](bool on) { if (d) d->SetMusic(on); });
  Label(Ui(e, "Music Label", canvasObj, At({0, 0}, {0, 0}, {76, 100}, {200, 40})), "Music", 24,
        TextAnchor::MiddleLeft);

  // Gauges, right middle.
  auto& radial = Fill(Ui(e, "Reload Gauge", canvasObj, At({1, 0.5f}, {1, 0.5f}, {-24, 60}, {96, 96})),
                      Color(0.3f, 0.9f, 0.5f, 0.9f));
  // Filled makes the image obey fillAmount, which the driver writes each frame; the life bars need
  // it for the same reason.
  radial.type = Image::Type::Filled;
  radial.fillMethod = Image::FillMethod::Radial360;
  driver.radialGauge = radial;
  auto& barBack = Ui(e, "Life Bar", canvasObj, At({1, 0.5f}, {1, 0.5f}, {-24, -20}, {240, 22}));
  Fill(barBack, Color(0.1f, 0.1f, 0.12f, 0.85f));
  auto& bar = Fill(Ui(e, "Life Fill", barBack, Stretched(3)), Color(0.9f, 0.2f, 0.25f));
  bar.type = Image::Type::Filled;
  driver.lifeBar = bar;

  // A hint that the animator shows and hides.
  auto& hint = Ui(e, "Hint", canvasObj, At({0.5f, 0}, {0.5f, 0}, {0, 130}, {520, 48}));
  Fill(hint, Color(0, 0, 0, 0.55f));
  Label(Ui(e, "Hint Text", hint, Stretched()), "Tap the sea to fire, drag to aim", 24);
  auto& group = hint.AddComponent<CanvasGroup>();
  // Starts at zero to match the animator's first state, Hidden; at full alpha the hint would open
  // by fading out.
  group.alpha = 0;
  // The driver fires only where the UI hit test finds no graphic, so a hint that took touches
  // would block taps on the sea behind it, even while faded out.
  group.blocksRaycasts = false;
  auto& anim = hint.AddComponent<Animator>();
  // The driver compares against the state name Shown and sends the triggers Show and Hide as plain
  // strings. A name changed on one side only would leave the hint stuck without any compile error.
  anim.AddState("Hidden");
  anim.AddTriggerTransition("Hidden", "Shown", "Show");
  anim.AddTriggerTransition("Shown", "Hidden", "Hide");
  driver.hintGroup = group;
  driver.hintAnimator = anim;
}

// When this is skipped, the driver's handles to the preview model, particles, world bar, volume
// and music stay empty. The slider and toggle are still built, and their calls then pass over the
// missing targets.
void BuildExtras(Engine& e, DemoDriver& driver, const RenderTexturePtr& preview) {
  Model(Place(e, "Sea", {0, 0, 60}, {0, 0, 0}, {30, 1, 30}), Meshes::Plane(8),
        MakeMaterial(Color(0.1f, 0.36f, 0.5f), Shading::Lit, "Sea"));
  Model(Place(e, demo::kReferenceBox, {0, 2, 0}, {0, 0, 0}, {2, 2, 2}), Meshes::Box(),
        MakeMaterial(Color(1, 0, 0), Shading::Unlit, "Reference"));

  // Twins share one material; the right one tints its own copy. Near the
  // camera and low, so that a narrow portrait view still shows both.
  const MaterialPtr shared = MakeMaterial(Color(1, 0.85f, 0), Shading::Unlit, "Twin");
  Model(Place(e, demo::kTwinShared, {-1.4f, 0.9f, -4}, {0, 0, 0}, {1, 1, 1}), Meshes::Box(), shared);
  auto& tinted = Model(Place(e, demo::kTwinTinted, {1.4f, 0.9f, -4}, {0, 0, 0}, {1, 1, 1}), Meshes::Box(), shared);
  // The change has to go through material(), which gives this renderer its own copy. Setting the
  // colour on the shared material would turn both twins cyan.
  tinted.material().color = Color(0, 0.8f, 1);

  auto& fountain = Place(e, "Fountain", {-7, 0.2f, 5}, {-90, 0, 0}).AddComponent<ParticleSystem>();
  fountain.startColor = Color(0.7f, 0.9f, 1.0f, 0.9f);
  fountain.endColor = Color(0.7f, 0.9f, 1.0f, 0);
  fountain.startSpeed = 6;
  fountain.gravity = 7;
  fountain.emissionRate = 80;
  fountain.startLifetime = 1.3f;
  fountain.spreadAngle = 12;
  fountain.startSize = 0.25f;
  driver.fountain = fountain;

  auto& burst = Place(e, "Burst", {6, 1.2f, 7}, {-90, 0, 0}).AddComponent<ParticleSystem>();
  // Emits nothing by itself: it does not loop or play on awake, and its rate is zero. Each Restart
  // from the driver's Fire or Explode lets out one batch of 60 particles.
  burst.loop = false;
  burst.playOnAwake = false;
  burst.duration = 0.1f;
  burst.emissionRate = 0;
  burst.burstCount = 60;
  burst.spreadAngle = 80;
  burst.startSpeed = 5;
  burst.gravity = 3;
  burst.startSize = 0.5f;
  burst.startColor = Color(1, 0.7f, 0.2f, 1);
  burst.endColor = Color(0.4f, 0.1f, 0.05f, 0);
  driver.burst = burst;

  auto& line = Place(e, "Flight Path", {0, 0, 0}).AddComponent<LineRenderer>();
  for (int i = 0; i < 24; ++i) {
    // Dividing by 23, one less than the number of points, puts the first at exactly -8 and the
    // last at exactly 8.
    const float x = -8.0f + 16.0f * static_cast<float>(i) / 23.0f;
    line.positions.push_back({x, 5.5f + 0.6f * std::sin(x), 8});
  }
  line.startColor = Color(1, 0.2f, 0.8f);
  line.endColor = Color(1, 0.9f, 0.2f);
  line.startWidth = 0.15f;
  line.endWidth = 0.05f;

  // The preview rig, far off to the side, seen only by its own camera.
  auto& model = Place(e, "Preview Model", {100, 1, 0}, {0, 0, 20});
  Model(model, Meshes::Capsule(), MakeMaterial(Color(0.95f, 0.55f, 0.15f), Shading::Lit, "Preview"));
  driver.preview = model;
  auto& pcam = Place(e, "Preview Camera", {100, 1.2f, -3.5f}, {5, 0, 0}).AddComponent<Camera>();
  pcam.clearFlags = CameraClearFlags::SolidColor;
  pcam.backgroundColor = Color(0.25f, 0.1f, 0.35f);
  pcam.targetTexture = preview;
  // The lower depth draws this camera ahead of the main one, so the texture is filled before the
  // UI shows it.
  pcam.depth = -1;

  // A world-space life bar over the shared twin.
  auto& barObj = Place(e, "Twin Life Bar", {-1.4f, 1.6f, -4}, {0, 0, 0}, {0.005f, 0.005f, 0.005f});
  barObj.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
  barObj.AddComponent<RectTransform>().layout.sizeDelta = {200, 26};
  Fill(Ui(e, "Back", barObj, Stretched()), Color(0.05f, 0.05f, 0.05f, 0.8f));
  auto& worldFill = Fill(Ui(e, "Fill", barObj, Stretched(3)), Color(0.2f, 0.95f, 0.3f));
  worldFill.type = Image::Type::Filled;
  driver.worldBar = worldFill;

  auto& vol = e.CreateObject(std::string(demo::kTintVolume)).AddComponent<PostProcessVolume>();
  vol.weight = 0.15f;
  vol.tint = Color(1, 0.55f, 0.2f, 1);
  driver.volume = vol;

  auto& music = e.CreateObject("Music").AddComponent<AudioSource>();
  music.clip = Clips::MusicLoop();
  music.loop = true;
  music.volume = 0.35f;
  music.Play();
  driver.music = music;
}

}  // namespace

void BuildDemoScene(Engine& e, const DemoOptions& options) {
  BuildWorld();
  auto& camObj = Place(e, demo::kCamera, {0, 2, -10}, {5, 0, 0});
  camObj.SetTag("MainCamera");
  auto& cam = camObj.AddComponent<Camera>();
  cam.farClipPlane = 500;
  cam.fieldOfView = 60;
  auto& light = Place(e, "Sun", {0, 10, 0}, {50, -30, 0}).AddComponent<Light>();
  light.color = Color(1, 0.96f, 0.88f);
  light.intensity = 1.0f;

  auto& driverObj = e.CreateObject("Demo");
  auto& driver = driverObj.AddComponent<DemoDriver>();
  driver.sfx = driverObj.AddComponent<AudioSource>();
  driver.aim = camObj;

  BuildCrowd(e, options.crowd);
  // One texture goes to both builders, so that what the preview camera draws is what the UI image
  // shows. Without extras it is null, and the image is still created but has no texture.
  const RenderTexturePtr preview = options.extras ? std::make_shared<RenderTexture>(256, 256) : nullptr;
  if (options.extras) BuildExtras(e, driver, preview);
  BuildUi(e, driver, preview);
}

void RegisterDemoScenes(Engine& engine) {
  // The empty braces take the defaults in DemoOptions. The second scene sets its fields by
  // position, so reordering that struct would change what it builds.
  engine.RegisterScene("demo", [](Engine& e) { BuildDemoScene(e, {}); });
  engine.RegisterScene("demo-crowd", [](Engine& e) { BuildDemoScene(e, {200, false}); });
}

}  // namespace tarnfell
