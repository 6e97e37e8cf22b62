#include "game/scenes/kelto_demo/scene.h"

#include <string>

#include "game/identity/player_avatar_character.h"
#include "game/identity/skin_manager.h"
#include "game/scenes/common/identity_avatar_figure.h"
#include "game/scenes/common/identity_gun_variants.h"
#include "game/scenes/common/identity_ui.h"
#include "game/scenes/kelto_demo/kelto_demo.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/resources/scene_values.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace tarnfell {
namespace {

using identity_ui::At;
using identity_ui::Fill;
using identity_ui::Label;
using identity_ui::Node;
using identity_ui::Palette;
using identity_ui::Panel;
using identity_ui::TextButton;
using platform::Color;
using platform::GameObject;
using platform::TextAnchor;
using platform::Vec2;
using platform::Vec3;

using Action = void (*)(KeltoDemo&);
std::function<void()> On(platform::Handle<KeltoDemo> demo, Action act) {
  return [demo, act] {
    if (KeltoDemo* d = demo.get()) act(*d);
  };
}

void SetLayers(GameObject& o, int layer) {
  o.SetLayer(layer);
  for (platform::Transform* c : o.transform().children()) SetLayers(c->gameObject(), layer);
}

// One preview model far from the screen, its camera drawing only its layer
// into a texture of its own.
platform::Camera& Preview(platform::Engine& e, const platform::Prefab& prefab, const Vec3& at, int layer, int size) {
  GameObject& copy = e.Instantiate(prefab);
  copy.transform().SetPosition(at);
  SetLayers(copy, layer);
  auto* camera = copy.GetComponent<platform::Camera>();
  camera->cullingMask = 1u << layer;
  camera->targetTexture = std::make_shared<platform::RenderTexture>(size, size);
  camera->SetEnabled(false);
  return *camera;
}

platform::Text& Block(GameObject& parent, const char* name, const platform::RectLayout& at, int size,
                      const Color& ink, TextAnchor align = TextAnchor::UpperLeft) {
  return Label(Node(parent, name, at), "", size, ink, false, align);
}

}  // namespace

void RegisterKeltoDemoTables() {
  using platform::SceneValues;
  SceneValues::RegisterTable("KeltoDemo", "KeltoDemo", KeltoDemoFields::Tuning());
  SceneValues::RegisterTable("KeltoDemo", "KeltoDemo", KeltoDemoListFields::Tuning());
  SceneValues::RegisterTable("KeltoDemo", "look", KeltoDemoLookFields::Tuning());
}

void BuildKeltoDemoScene(platform::Engine& engine) {
  RegisterKeltoDemoTables();
  const platform::SceneValues values = platform::SceneValues::Load("KeltoDemo");
  const platform::SceneValues identity = platform::SceneValues::Load("Identity");
  const Palette p = identity_ui::ReadPalette(identity.Section("palette"));
  KeltoDemoLookFields look;
  platform::SceneValues::Apply(values.Section("look"), look);
  KeltoDemoListFields list;
  platform::SceneValues::Apply(values.Section("KeltoDemo"), list);
  platform::RenderSettings::Reset();

  GameObject& cameraObject = engine.CreateObject("DemoCamera");
  cameraObject.SetTag("MainCamera");
  auto& camera = cameraObject.AddComponent<platform::Camera>();
  camera.clearFlags = platform::CameraClearFlags::SolidColor;
  camera.backgroundColor = Color(look.background.x, look.background.y, look.background.z);
  camera.cullingMask = 1u;  // the previews live on layers of their own
  GameObject& sun = engine.CreateObject("Sun");
  sun.transform().SetEulerAngles(look.sun);
  sun.AddComponent<platform::Light>();

  const int textureSize = look.previewTexture;
  const Vec3 stage = look.stage;
  platform::Camera& avatarCamera = Preview(engine, AvatarPreviewPrefab(identity), stage, 20, textureSize);
  platform::Camera& itemCamera = Preview(engine, GunPreviewPrefab(identity), stage + Vec3(50, 0, 0), 21, textureSize);

  engine.CreateObject("KeltoDemo", [&](GameObject& o) {
    auto& canvas = o.AddComponent<platform::Canvas>();
    canvas.referenceResolution = look.reference;
    // Three columns side by side: the whole reference stays on any screen.
    canvas.screenMatch = platform::ScreenMatch::Expand;
    auto& demo = o.AddComponent<KeltoDemo>();
    platform::SceneValues::Apply(values.Section("KeltoDemo"), static_cast<KeltoDemoFields&>(demo));
    demo.avatarCamera = avatarCamera;
    demo.avatarPreview = avatarCamera.GetComponent<identity::PlayerAvatarCharacter>();
    demo.itemCamera = itemCamera;
    demo.itemPreview = itemCamera.GetComponent<identity::SkinManager>();
    const platform::Handle<KeltoDemo> self(demo);

    // Left: who, the actions, the list.
    GameObject& left = Node(o, "Assets", {{0, 0}, {0, 1}, {0, 1}, {20, -20}, {600, -300}});
    Panel(left, p.panel);
    Label(Node(left, "Title", At({0.5f, 1}, {560, 70}, {0, -45})), "Kelto SDK demo", 44, p.accent, true);
    demo.userText = Block(left, "User", At({0.5f, 1}, {560, 80}, {0, -120}), 26, p.ink, TextAnchor::MiddleLeft);
    const struct {
      const char* name;
      const char* text;
      float x;
      Action act;
    } actions[] = {
        {"Login", "Log in", -185, [](KeltoDemo& d) { d.Login(); }},
        {"RememberMe", "Stored login", 0, [](KeltoDemo& d) { d.RememberMe(); }},
        {"Fetch", "Fetch", 185, [](KeltoDemo& d) { d.Fetch(); }},
    };
    for (const auto& a : actions)
      TextButton(Node(left, a.name, At({0.5f, 1}, {175, 70}, {a.x, -205})), a.text, 28, p.accent, p.darkInk,
                 On(self, a.act));
    TextButton(Node(left, "AvatarsTab", At({0.5f, 1}, {270, 64}, {-140, -290})), "Avatars", 30, p.panelLight, p.ink,
               On(self, [](KeltoDemo& d) { d.ShowAvatars(); }));
    TextButton(Node(left, "ItemsTab", At({0.5f, 1}, {270, 64}, {140, -290})), "Items", 30, p.panelLight, p.ink,
               On(self, [](KeltoDemo& d) { d.ShowItems(); }));
    demo.listTitle = Block(left, "ListTitle", At({0.5f, 1}, {560, 50}, {0, -355}), 28, p.muted, TextAnchor::MiddleLeft);
    const int rows = list.rows;
    for (int r = 0; r < rows; ++r) {
      GameObject& row = Node(left, "Row " + std::to_string(r), At({0.5f, 1}, {560, 46}, {0, -405.0f - 52.0f * r}));
      Panel(row, p.panelLight);
      auto& button = row.AddComponent<platform::Button>();
      button.onClick.Add(&button, [self, r] {
        if (KeltoDemo* d = self.get()) d->Select(r);
      });
      demo.rowLabels.emplace_back(Block(row, "Label", Fill(10), 26, p.ink, TextAnchor::MiddleLeft));
    }
    TextButton(Node(left, "PrevPage", At({0.5f, 0}, {120, 60}, {-80, 45})), "<", 36, p.accent, p.darkInk,
               On(self, [](KeltoDemo& d) { d.Page(-1); }));
    TextButton(Node(left, "NextPage", At({0.5f, 0}, {120, 60}, {80, 45})), ">", 36, p.accent, p.darkInk,
               On(self, [](KeltoDemo& d) { d.Page(1); }));

    // Middle: the selected asset's preview and fields.
    GameObject& middle = Node(o, "Selected", {{0, 0}, {0, 1}, {0, 1}, {640, -20}, {620, -300}});
    Panel(middle, p.panel);
    auto& raw = Node(middle, "Preview", At({0.5f, 1}, {420, 420}, {0, -230})).AddComponent<platform::RawImage>();
    raw.raycastTarget = false;
    demo.previewImage = raw;
    demo.fieldsText = Block(middle, "Fields", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 15}, {-40, 300}}, 20, p.ink);

    // Right: the legacy records and the form that adds one.
    GameObject& right = Node(o, "Legacy", {{0, 0}, {1, 1}, {0, 1}, {1280, -20}, {-1300, -300}});
    Panel(right, p.panel);
    Label(Node(right, "Title", At({0.5f, 1}, {560, 60}, {0, -40})), "Legacy records", 36, p.accent, true);
    demo.legacyText = Block(right, "Records", {{0, 0}, {1, 1}, {0.5f, 1}, {0, -80}, {-40, -340}}, 24, p.ink);
    GameObject& form = Node(right, "Form", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 220}});
    Panel(form, p.panelLight);
    demo.formText = Block(form, "Data", At({0.5f, 1}, {520, 56}, {0, -36}), 30, p.ink, TextAnchor::MiddleCenter);
    TextButton(Node(form, "Kind", At({0.5f, 0.5f}, {200, 60}, {-160, -5})), "Kind", 28, p.panel, p.ink,
               On(self, [](KeltoDemo& d) { d.NextKind(); }));
    TextButton(Node(form, "Less", At({0.5f, 0.5f}, {80, 60}, {0, -5})), "-", 36, p.panel, p.ink,
               On(self, [](KeltoDemo& d) { d.StepValue(-1); }));
    TextButton(Node(form, "More", At({0.5f, 0.5f}, {80, 60}, {100, -5})), "+", 36, p.panel, p.ink,
               On(self, [](KeltoDemo& d) { d.StepValue(1); }));
    TextButton(Node(form, "Add", At({0.5f, 0}, {260, 64}, {-140, 42})), "Add record", 28, p.accent, p.darkInk,
               On(self, [](KeltoDemo& d) { d.AddRecord(); }));
    TextButton(Node(form, "Refresh", At({0.5f, 0}, {260, 64}, {140, 42})), "Read again", 28, p.panel, p.ink,
               On(self, [](KeltoDemo& d) { d.RefreshLegacy(); }));

    // Bottom: what is going on, and every warning and error.
    GameObject& bottom = Node(o, "Messages", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 250}});
    Panel(bottom, p.panel);
    demo.statusText = Block(bottom, "Status", At({0, 1}, {1800, 40}, {20, -10}, {0, 1}), 26, p.accent,
                            TextAnchor::MiddleLeft);
    demo.messagesText = Block(bottom, "Log", {{0, 0}, {1, 1}, {0.5f, 1}, {0, -55}, {-40, -65}}, 20, p.ink);
  });
}

}  // namespace tarnfell
