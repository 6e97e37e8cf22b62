/*
 * Builds the demo screen: a main camera with a light, two preview models that are each drawn into
 * a texture, and one canvas with three columns and a strip at the bottom. The previews are staged
 * before the canvas, because the KeltoDemo component on it is given handles to their cameras and
 * models. Positions and text sizes are looked up by name in the "kelto_demo" layout, and the
 * colors come from the palette in "Identity". Control goes from a button through a handle to one
 * of the demo's public actions; for showing results, the demo holds handles to the texts and the
 * image made here.
 */
#include "game/scenes/kelto_demo/scene.h"

#include <string>

#include "game/identity/player_avatar_character.h"
#include "game/identity/skin_manager.h"
#include "game/scenes/common/identity_tables.h"
#include "game/scenes/common/identity_avatar_figure.h"
#include "game/scenes/common/identity_gun_variants.h"
#include "game/scenes/common/identity_ui.h"
#include "game/scenes/common/ui_layout.h"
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
// The handle is resolved at the click and not when the button is made, so a click after the demo
// is gone does nothing. An Action is a plain function pointer, so the lambdas passed in cannot
// capture; the row buttons need their index and therefore repeat this check themselves.
std::function<void()> On(platform::Handle<KeltoDemo> demo, Action act) {
  return [demo, act] {
    if (KeltoDemo* d = demo.get()) act(*d);
  };
}

// Goes down the whole tree, since a part left on another layer would be missing from the preview
// camera's picture. Only children that exist at the time of the call are reached.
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
  // The prefab has to bring its own Camera; the pointer is used as it comes.
  auto* camera = copy.GetComponent<platform::Camera>();
  // One bit per layer: layer 9 gives 1u << 9 = 512. The layer has to be from 0 to 31 for the shift
  // to be valid.
  camera->cullingMask = 1u << layer;
  camera->targetTexture = std::make_shared<platform::RenderTexture>(size, size);
  // Starts switched off, so this camera draws nothing until it is enabled through the handle the
  // demo gets.
  camera->SetEnabled(false);
  return *camera;
}

// Starts empty: the caller keeps the returned text in one of the demo's handles, to be filled in
// later.
platform::Text& Block(GameObject& parent, const char* name, const platform::RectLayout& at, int size,
                      const Color& ink, TextAnchor align = TextAnchor::UpperLeft) {
  return Label(Node(parent, name, at), "", size, ink, false, align);
}

}  // namespace

void RegisterKeltoDemoTables() {
  using platform::SceneValues;
  // Two tables share the section "KeltoDemo": the component's own fields and the row count, which
  // only the scene builder needs. Each is applied to its own struct below.
  SceneValues::RegisterTable("KeltoDemo", "KeltoDemo", KeltoDemoFields::Tuning());
  SceneValues::RegisterTable("KeltoDemo", "KeltoDemo", KeltoDemoListFields::Tuning());
  SceneValues::RegisterTable("KeltoDemo", "look", KeltoDemoLookFields::Tuning());
}

void BuildKeltoDemoScene(platform::Engine& engine) {
  RegisterKeltoDemoTables();
  const platform::SceneValues values = platform::SceneValues::Load("KeltoDemo");
  // The same order as for the demo's values: the tables first, then the load.
  RegisterIdentityTables();
  const platform::SceneValues identity = platform::SceneValues::Load("Identity");
  const Palette p = identity_ui::ReadPalette(identity.Section("palette"));
  KeltoDemoLookFields look;
  platform::SceneValues::Apply(values.Section("look"), look);
  KeltoDemoListFields list;
  platform::SceneValues::Apply(values.Section("KeltoDemo"), list);
  const UiLayout layout = UiLayout::Load("kelto_demo");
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
  // The two preview layers must differ from each other and from 0, the one layer the main camera
  // draws, or a model could turn up in the wrong picture.
  platform::Camera& avatarCamera =
      Preview(engine, AvatarPreviewPrefab(identity), stage, layout.Whole("avatarLayer"), textureSize);
  // Set off along X from the avatar: with the default stage and an itemStageX of 100, the item
  // stands at (100, -3000, 0).
  platform::Camera& itemCamera = Preview(engine, GunPreviewPrefab(identity), stage + Vec3(layout.Number("itemStageX"), 0, 0),
                                         layout.Whole("itemLayer"), textureSize);

  const auto box = [&layout](const char* name) { return layout.Box(name); };
  const auto size = [&layout](const char* name) { return layout.Whole(name); };
  // The setup captures the locals by reference, so it has to run before this function returns. The
  // click handlers live longer and therefore copy the handle `self`.
  engine.CreateObject("KeltoDemo", [&](GameObject& o) {
    auto& canvas = o.AddComponent<platform::Canvas>();
    // Boxes are measured in these units, not in pixels. With the default 1920x1080, a 1600x1200
    // screen gets a scale of 0.83 and 1440 units of height, so the extra room is above and below.
    canvas.referenceResolution = look.reference;
    // Three columns side by side: the whole reference stays on any screen.
    canvas.screenMatch = platform::ScreenMatch::Expand;
    auto& demo = o.AddComponent<KeltoDemo>();
    // The cast picks the part of the component that the table describes; the handles are not in
    // the data and are set one by one below.
    platform::SceneValues::Apply(values.Section("KeltoDemo"), static_cast<KeltoDemoFields&>(demo));
    demo.avatarCamera = avatarCamera;
    // Preview returns only the camera, so the model's component is looked up through it.
    demo.avatarPreview = avatarCamera.GetComponent<identity::PlayerAvatarCharacter>();
    demo.itemCamera = itemCamera;
    demo.itemPreview = itemCamera.GetComponent<identity::SkinManager>();
    const platform::Handle<KeltoDemo> self(demo);

    // Left: who, the actions, the list.
    GameObject& left = Node(o, "Assets", box("Assets"));
    Panel(left, p.panel);
    Label(Node(left, "Title", box("Title")), "Kelto SDK demo", size("titleSize"), p.accent, true);
    demo.userText = Block(left, "User", box("User"), size("userSize"), p.ink, TextAnchor::MiddleLeft);
    // Side by side, one step apart, about the box "Action".
    const struct {
      const char* name;
      const char* text;
      float steps;
      Action act;
    } actions[] = {
        {"Login", "Log in", -1, [](KeltoDemo& d) { d.Login(); }},
        {"RememberMe", "Stored login", 0, [](KeltoDemo& d) { d.RememberMe(); }},
        {"Fetch", "Fetch", 1, [](KeltoDemo& d) { d.Fetch(); }},
    };
    for (const auto& a : actions) {
      // A fresh copy of the box each time, so the offsets do not add up: with an actionStep of 200
      // the buttons are at -200, 0 and +200 from the box's own x.
      platform::RectLayout at = box("Action");
      at.anchoredPosition.x += a.steps * layout.Number("actionStep");
      TextButton(Node(left, a.name, at), a.text, size("actionSize"), p.accent, p.darkInk, On(self, a.act));
    }
    TextButton(Node(left, "AvatarsTab", box("AvatarsTab")), "Avatars", size("tabSize"), p.panelLight, p.ink,
               On(self, [](KeltoDemo& d) { d.ShowAvatars(); }));
    TextButton(Node(left, "ItemsTab", box("ItemsTab")), "Items", size("tabSize"), p.panelLight, p.ink,
               On(self, [](KeltoDemo& d) { d.ShowItems(); }));
    demo.listTitle = Block(left, "ListTitle", box("ListTitle"), size("listTitleSize"), p.muted, TextAnchor::MiddleLeft);
    const int rows = list.rows;
    platform::RectLayout rowAt = box("First Row");
    // Unlike the action buttons, the rows share one box that moves on each turn. Y points up, so
    // it is lowered: with a rowStep of 60, row 3 lies 180 below the first.
    for (int r = 0; r < rows; ++r, rowAt.anchoredPosition.y -= layout.Number("rowStep")) {
      GameObject& row = Node(left, "Row " + std::to_string(r), rowAt);
      Panel(row, p.panelLight);
      auto& button = row.AddComponent<platform::Button>();
      // `r` is captured by value because the loop goes on changing it. It counts the rows on the
      // screen, 0 at the top.
      button.onClick.Add(&button, [self, r] {
        if (KeltoDemo* d = self.get()) d->Select(r);
      });
      // Added in the same order as the buttons, so rowLabels[r] is the label of the row that calls
      // Select(r).
      demo.rowLabels.emplace_back(Block(row, "Label", box("Row Label"), size("rowSize"), p.ink, TextAnchor::MiddleLeft));
    }
    // Both paging buttons stay clickable on the first and the last page, so keeping within the
    // list is up to Page.
    TextButton(Node(left, "PrevPage", box("PrevPage")), "<", size("pageSize"), p.accent, p.darkInk,
               On(self, [](KeltoDemo& d) { d.Page(-1); }));
    TextButton(Node(left, "NextPage", box("NextPage")), ">", size("pageSize"), p.accent, p.darkInk,
               On(self, [](KeltoDemo& d) { d.Page(1); }));

    // Middle: the selected asset's preview and fields.
    GameObject& middle = Node(o, "Selected", box("Selected"));
    Panel(middle, p.panel);
    // One image serves both previews. No texture is set here; the pictures are in the target
    // textures of the two cameras the demo was given.
    auto& raw = Node(middle, "Preview", box("Preview")).AddComponent<platform::RawImage>();
    raw.raycastTarget = false;
    demo.previewImage = raw;
    demo.fieldsText = Block(middle, "Fields", box("Fields"), size("fieldsSize"), p.ink);

    // Right: the legacy records and the form that adds one.
    GameObject& right = Node(o, "Legacy", box("Legacy"));
    Panel(right, p.panel);
    Label(Node(right, "Title", box("Legacy Title")), "Legacy records", size("legacyTitleSize"), p.accent, true);
    demo.legacyText = Block(right, "Records", box("Records"), size("recordsSize"), p.ink);
    GameObject& form = Node(right, "Form", box("Form"));
    Panel(form, p.panelLight);
    demo.formText = Block(form, "Data", box("Data"), size("dataSize"), p.ink, TextAnchor::MiddleCenter);
    // The form takes no typing: this button moves to the next kind, the two after it change the
    // value by one, and formText is there to show the record that would be added.
    TextButton(Node(form, "Kind", box("Kind")), "Kind", size("kindSize"), p.panel, p.ink,
               On(self, [](KeltoDemo& d) { d.NextKind(); }));
    TextButton(Node(form, "Less", box("Less")), "-", size("stepSize"), p.panel, p.ink,
               On(self, [](KeltoDemo& d) { d.StepValue(-1); }));
    TextButton(Node(form, "More", box("More")), "+", size("stepSize"), p.panel, p.ink,
               On(self, [](KeltoDemo& d) { d.StepValue(1); }));
    TextButton(Node(form, "Add", box("Add")), "Add record", size("formButtonSize"), p.accent, p.darkInk,
               On(self, [](KeltoDemo& d) { d.AddRecord(); }));
    TextButton(Node(form, "Refresh", box("Refresh")), "Read again", size("formButtonSize"), p.panel, p.ink,
               On(self, [](KeltoDemo& d) { d.RefreshLegacy(); }));

    // Bottom: what is going on, and every warning and error.
    GameObject& bottom = Node(o, "Messages", box("Messages"));
    Panel(bottom, p.panel);
    demo.statusText = Block(bottom, "Status", box("Status"), size("statusSize"), p.accent, TextAnchor::MiddleLeft);
    // How many messages are shown is set by messageLines in the data file, not by this box, so the
    // two have to be changed together: the default 8 lines at a text size of 20 need about 160
    // units of height, more if a line wraps.
    demo.messagesText = Block(bottom, "Log", box("Log"), size("logSize"), p.ink);
  });
}

}  // namespace tarnfell
