/*
 * Assembles the identity object in code: a root with the manager and the controller, a canvas with
 * the login panel and the inventory, and a stage of inactive preview models. The build functions
 * hand the controller handles to the objects they make, while presses go back to whichever
 * controller or manager is alive at that moment. Component settings have to be loaded before the
 * interface is built.
 */
#include "game/scenes/common/identity_object.h"

#include <string>

#include "game/scenes/common/fit_on_screen.h"
#include "game/identity/kelto_inventory_selection_button.h"
#include "game/identity/kelto_manager.h"
#include "game/identity/kelto_ui_controller.h"
#include "game/identity/player_avatar_character.h"
#include "game/identity/skin_manager.h"
#include "game/scenes/common/identity_avatar_figure.h"
#include "game/scenes/common/identity_prompts.h"
#include "game/scenes/common/identity_ui.h"
#include "game/scenes/common/identity_tables.h"
#include "platform/resources/scene_values.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace tarnfell {
namespace {

using identity::KeltoInventorySelectionButton;
using identity::KeltoManager;
using identity::KeltoUIController;
using identity_ui::At;
using identity_ui::Fill;
using identity_ui::Label;
using identity_ui::Node;
using identity_ui::Palette;
using identity_ui::Panel;
using identity_ui::TextButton;
using platform::Color;
using platform::GameObject;
using platform::Handle;
using platform::Vec2;

// Runs `act` on the living controller; buttons outlive nothing they call.
std::function<void()> OnController(void (*act)(KeltoUIController&)) {
  // The controller is looked up at each press, not held, so a press after it has gone does
  // nothing. Because act is a plain function pointer, the lambdas passed here can capture nothing.
  return [act] {
    if (KeltoUIController* c = KeltoUIController::Instance()) act(*c);
  };
}

// The small panel: login, loading, bag.
void BuildPanel(GameObject& ui, KeltoUIController& c, const platform::RectLayout& place, const Palette& p) {
  // Login button, login state and bag each fill the whole panel, so they share one place; it
  // starts with the login button active and the other two inactive.
  GameObject& panel = Node(ui, "IdentityPanel", place);
  GameObject& login = Node(panel, "Login", Fill());
  // The group covers the login button and the state card but not the bag, which hangs from the
  // panel itself.
  c.loginCanvas = login.AddComponent<platform::CanvasGroup>();
  GameObject& loginButton = Node(login, identity_names::kLoginButton, Fill());
  TextButton(loginButton, "Kelto login", 34, p.accent, p.darkInk, [] {
    if (KeltoManager* m = KeltoManager::Instance()) m->StartLogin();
  });
  c.loginBttn = loginButton;
  // The login's state; a press cancels a login under way or tries again.
  GameObject& loading = Node(login, "Loading", Fill());
  Panel(loading, p.panelLight);
  auto& press = loading.AddComponent<platform::Button>();
  press.onClick.Add(&press, OnController([](KeltoUIController& k) { k.LoginCardPressed(); }));
  c.loadingLabel = Label(Node(loading, "Label", At({0.5f, 1}, {284, 52}, {0, -32})), c.loginTexts.loggingIn, 28, p.ink, true);
  c.loadingDetail = Label(Node(loading, "Detail", At({0.5f, 0}, {284, 50}, {0, 30})), c.loginTexts.cancel, 18, p.muted);
  loading.SetActive(false);
  c.loadingBttn = loading;

  GameObject& bag = Node(panel, identity_names::kBagButton, Fill());
  TextButton(bag, "Inventory", 34, p.accent, p.darkInk, OnController([](KeltoUIController& k) { k.OpenInventory(); }));
  bag.SetActive(false);
  c.inventoryBttn = bag;
}

// One grid slot: its white frame takes the highlight; the preview and the
// asset's data sit in the item area, a lock in the locked area.
KeltoInventorySelectionButton& BuildSlot(GameObject& grid, int index, const platform::SceneValues& values,
                                         const Palette& p) {
  const platform::SceneSection slots = values.Section("KeltoInventorySelectionButton");
  SlotGridFields layout;
  platform::SceneValues::Apply(slots, layout);
  const float size = layout.slotSize;
  const float gap = layout.slotGap;
  // Slots 0 to 3 go left to right, top row first. With a size of 400 and a gap of 20 the offsets
  // are 210 each way: slot 0 at (-210, 210), slot 3 at (210, -210), leaving 20 between neighbours.
  const float x = (index % 2 == 0 ? -1.0f : 1.0f) * (size + gap) / 2;
  const float y = (index < 2 ? 1.0f : -1.0f) * (size + gap) / 2;
  GameObject& slot = Node(grid, identity_names::kSlot + std::to_string(index), At({0.5f, 0.5f}, {size, size}, {x, y}));
  Panel(slot, Color::White());
  slot.AddComponent<platform::Button>();
  auto& button = slot.AddComponent<KeltoInventorySelectionButton>();
  // Each slot gets a layer of its own: a first layer of 20 would give slots 0 to 3 the layers 20
  // to 23, so four in a row are taken.
  button.previewLayer = layout.firstPreviewLayer + index;
  platform::SceneValues::Apply(slots, static_cast<identity::SlotTextureFields&>(button));

  GameObject& item = Node(slot, "ItemArea", Fill(12));
  auto& raw = Node(item, "Preview", Fill()).AddComponent<platform::RawImage>();
  // Neither the preview nor the locked panel takes raycasts, so a press on them is left to the
  // slot's button.
  raw.raycastTarget = false;
  button.renderImage = raw;
  // A slot starts as empty: the item area is hidden and the locked area shown.
  item.SetActive(false);
  button.itemArea = item;

  GameObject& locked = Node(slot, "LockedArea", Fill(12));
  Panel(locked, p.panelLight).raycastTarget = false;
  Label(Node(locked, "Label", Fill()), "Empty", 34, p.muted, true);
  button.lockedArea = locked;
  return button;
}

void BuildInventory(GameObject& ui, KeltoUIController& c, const platform::SceneValues& values, const Palette& p) {
  GameObject& inventory = Node(ui, "Inventory", Fill());
  c.inventoryCanvas = inventory.AddComponent<platform::CanvasGroup>();
  // The dimming also keeps presses from reaching what lies behind.
  auto& dim = Panel(Node(inventory, "Duller", Fill()), Color(0, 0, 0, 0));
  c.duller = dim;

  // The panel pops to a scale of one half (the game's motion), so it is
  // laid out at twice its size on screen.
  InventoryPanelFields look;
  platform::SceneValues::Apply(values.Section("InventoryPanel"), look);
  const Vec2 size = look.size;
  // A size of 900 by 1400 makes a panel of 1800 by 2800; at a panelPopTo of 0.5 it measures 900 by
  // 1400 again.
  GameObject& panel = Node(inventory, identity_names::kInventoryPanel, At({0.5f, 0.5f}, size * 2.0f));
  panel.transform().SetLocalScale(platform::Vec3(c.motion.panelPopTo));
  c.inventoryPanelObject = panel;
  GameObject& body = Node(panel, "Body", At({0.5f, 0.5f}, size));
  // The body undoes the half scale, so positions and font sizes inside it are in plain canvas
  // units: 2 times 0.5 is 1.
  body.transform().SetLocalScale({2, 2, 1});
  // Called after the scale is set, since the fit takes the scale it first finds as its upper
  // limit. It sits on the body because the panel's own scale belongs to the pop motion.
  FitsOnScreen(body);
  Panel(body, p.panel);
  Label(Node(body, "Title", At({0.5f, 1}, {600, 90}, {0, -70})), "Inventory", 56, p.ink, true);

  GameObject& avatars = Node(body, identity_names::kAvatarsTab, At({0.5f, 1}, {300, 86}, {-160, -170}));
  TextButton(avatars, "Avatars", 36, p.panelLight, p.ink, OnController([](KeltoUIController& k) { k.ChangeViewType(true); }));
  GameObject& items = Node(body, identity_names::kItemsTab, At({0.5f, 1}, {300, 86}, {160, -170}));
  TextButton(items, "Items", 36, p.panelLight, p.ink, OnController([](KeltoUIController& k) { k.ChangeViewType(false); }));

  GameObject& grid = Node(body, "Grid", At({0.5f, 0.5f}, {900, 900}, {0, -20}));
  // Four is fixed by BuildSlot's two-by-two placing; an index of 4 would land on slot 2.
  for (int i = 0; i < 4; ++i) c.selectionButtons.emplace_back(BuildSlot(grid, i, values, p));

  GameObject& prev = Node(body, identity_names::kPrevArrow, At({0.5f, 0}, {130, 100}, {-250, 80}));
  TextButton(prev, "<", 56, p.accent, p.darkInk, OnController([](KeltoUIController& k) { k.CycleBetweenInventoryPages(-1); }));
  // Arrows and counter start inactive, so the panel shows no paging until they are switched on.
  prev.SetActive(false);
  c.prevPageArrow = prev;
  GameObject& next = Node(body, identity_names::kNextArrow, At({0.5f, 0}, {130, 100}, {250, 80}));
  TextButton(next, ">", 56, p.accent, p.darkInk, OnController([](KeltoUIController& k) { k.CycleBetweenInventoryPages(1); }));
  next.SetActive(false);
  c.nextPageArrow = next;
  GameObject& counter = Node(body, "PageCounter", At({0.5f, 0}, {300, 100}, {0, 80}));
  c.paginationCounterText = Label(counter, "1 / 1", 44, p.ink, true);
  counter.SetActive(false);

  GameObject& close = Node(body, identity_names::kClose, At({1, 1}, {100, 100}, {-70, -70}));
  TextButton(close, "X", 48, p.warning, p.darkInk, OnController([](KeltoUIController& k) { k.CloseInventory(); }));
  // Switching off the outermost object hides the whole inventory and leaves the inner active
  // states as set above.
  inventory.SetActive(false);
}

// The models the previews copy, inactive, on a stage far from the scenes.
void BuildPreviewStage(GameObject& root, KeltoUIController& c, const platform::SceneValues& values,
                       const platform::Prefab& itemPreview) {
  GameObject& stage = root.engine().CreateObject("PreviewStage");
  stage.transform().SetParent(&root.transform(), false);
  PreviewStageFields place;
  platform::SceneValues::Apply(values.Section("PreviewStage"), place);
  stage.transform().SetLocalPosition(place.position);

  // The object is made inactive before the recipe fills it, so whatever the recipe adds joins an
  // inactive object and the template does not show on the stage.
  const auto templateOf = [&](const char* name, const platform::Prefab& prefab) -> GameObject& {
    GameObject& t = root.engine().CreateObject(name);
    t.transform().SetParent(&stage.transform(), false);
    t.SetActive(false);
    prefab.BuildInto(t);
    return t;
  };
  // The controller gets both the recipe and a built copy of it. The template handle holds a
  // component, which the recipe must put on its root for GetComponent to find it.
  c.keltoSkinUIPrefab = itemPreview;
  c.keltoSkinUITemplate = templateOf("ItemPreviewTemplate", itemPreview).GetComponent<identity::SkinManager>();
  c.modelToAvatarPrefab = AvatarPreviewPrefab(values);
  c.modelToAvatarButton =
      templateOf("AvatarPreviewTemplate", c.modelToAvatarPrefab).GetComponent<identity::PlayerAvatarCharacter>();
}

}  // namespace

// Takes the panel's place from the data file and passes it on; callers with their own layout use
// the other overload.
IdentityObject BuildIdentityObject(platform::Engine& engine, const platform::SceneValues& values,
                                   const platform::Prefab& itemPreview) {
  IdentityPanelFields panel;
  platform::SceneValues::Apply(values.Section("IdentityPanel"), panel);
  return BuildIdentityObject(engine, values, itemPreview, At(panel.anchor, panel.size, panel.offset));
}

IdentityObject BuildIdentityObject(platform::Engine& engine, const platform::SceneValues& values,
                                   const platform::Prefab& itemPreview, const platform::RectLayout& panelPlace) {
  IdentityObject made;
  const Palette palette = identity_ui::ReadPalette(values.Section("palette"));
  // The lambda captures the locals by reference and fills made, so it has to run before
  // CreateObject returns.
  engine.CreateObject(identity_names::kRoot, [&](GameObject& root) {
    auto& manager = root.AddComponent<KeltoManager>();
    platform::SceneValues::Apply(values.Section("KeltoManager"), static_cast<identity::KeltoManagerFields&>(manager));
    auto& c = root.AddComponent<KeltoUIController>();
    const platform::SceneSection controller = values.Section("KeltoUIController");
    platform::SceneValues::Apply(controller, static_cast<identity::SelectedSlotFields&>(c));
    // Read before the building below: BuildInventory scales its panel by motion.panelPopTo, and
    // BuildPanel puts loginTexts into its labels.
    platform::SceneValues::Apply(controller, c.motion);
    ReadLoginTexts(values.Section("KeltoLoginOverlay"), c.loginTexts);
    made.manager = manager;
    made.controller = c;

    GameObject& canvasObject = engine.CreateObject("IdentityCanvas");
    canvasObject.transform().SetParent(&root.transform(), false);
    auto& canvas = canvasObject.AddComponent<platform::Canvas>();
    canvas.referenceResolution = {1080, 1920};
    IdentityCanvasFields order;
    platform::SceneValues::Apply(values.Section("IdentityCanvas"), order);
    canvas.sortingOrder = order.sortingOrder;
    GameObject& ui = Node(canvasObject, "KeltoUI", Fill());
    c.keltoUI = ui;
    BuildPanel(ui, c, panelPlace, palette);
    BuildInventory(ui, c, values, palette);
    BuildPreviewStage(root, c, values, itemPreview);
  });
  return made;
}

}  // namespace tarnfell
