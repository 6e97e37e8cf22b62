/*
 * Builds one identity object in code, with the manager and the UI controller side by side, and
 * hands the tests handles to both and to the four slot buttons. Data enters through GiveItems,
 * which replaces the manager's list and raises a static event; the controller answers by filling
 * the buttons, and while the inventory is open each filled button takes a preview copy placed
 * beside the templates on the stage. Equipped assets, events and the running preview height are
 * static and outlive an engine, so the fixture resets them before it builds and again after the
 * engine is gone.
 */
#pragma once
// A small identity object for the inventory tests: the manager and the
// controller on one object, the panel's parts, four selection buttons, and
// two preview models (a box per element for items, a figure of a few boxes
// with two outfits for avatars). Just enough to show each behaviour.

#include <memory>
#include <string>
#include <vector>

#include "game/identity/kelto_inventory_selection_button.h"
#include "game/identity/kelto_ui_controller.h"
#include "game/identity/outline.h"
#include "game/identity/player_avatar_character.h"
#include "game/identity/skin_manager.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "tests/identity/identity_fixture.h"

namespace identity_test {

using tarnfell::identity::AvatarPtr;
using tarnfell::identity::ItemPtr;
using tarnfell::identity::KeltoDNACustomAvatar;
using tarnfell::identity::KeltoDNADefaultItem;
using tarnfell::identity::KeltoElementEnum;
using tarnfell::identity::KeltoInventorySelectionButton;
using tarnfell::identity::KeltoManager;
using tarnfell::identity::KeltoUIController;
using tarnfell::identity::KeltoUIControllerViewType;

// The object is parented and switched on or off before it is returned, so components a caller adds
// land on an object already in its final place and state.
inline platform::GameObject& ChildOf(platform::GameObject& parent, const std::string& name, bool active = true) {
  platform::GameObject& o = parent.engine().CreateObject(name);
  o.transform().SetParent(&parent.transform(), false);
  o.SetActive(active);
  return o;
}

// Each call asks for a material of its own, and unlit shading spares the box a light, which this
// small object does not have.
inline platform::MeshRenderer& BoxOn(platform::GameObject& o, platform::Color color) {
  auto& r = o.AddComponent<platform::MeshRenderer>();
  r.mesh = platform::Meshes::Box();
  r.SetSharedMaterial(platform::MakeMaterial(color, platform::Shading::Unlit));
  return r;
}

// Root: a camera and the skin manager; one inactive box per element, 3 units
// in front of the camera.
inline platform::Prefab ItemPreviewPrefab() {
  // The prefab holds a recipe that fills whatever root it is given. The camera goes on the root
  // itself, which is why PreviewOf can return the camera's object as the whole copy.
  return platform::Prefab("GunPreview", [](platform::GameObject& root) {
    root.AddComponent<platform::Camera>();
    auto& skin = root.AddComponent<tarnfell::identity::SkinManager>();
    for (KeltoElementEnum e : {KeltoElementEnum::Air, KeltoElementEnum::Water, KeltoElementEnum::Fire,
                               KeltoElementEnum::Earth}) {
      platform::GameObject& variant = ChildOf(root, std::string(tarnfell::identity::ElementName(e)), false);
      variant.transform().SetLocalPosition({0, 0, 3});
      BoxOn(variant, platform::Color::White());
      skin.reactiveObjectSkins.push_back({e, variant});
    }
  });
}

// Root: a camera and the character; a turning model with an outline, a skin
// part and a shirt part, and the outfits "bandana" (mask) and "cap" (hat).
inline platform::Prefab AvatarPreviewPrefab() {
  return platform::Prefab("AvatarPreview", [](platform::GameObject& root) {
    root.AddComponent<platform::Camera>();
    auto& character = root.AddComponent<tarnfell::identity::PlayerAvatarCharacter>();
    // Turning and outline belong to this child and not to the root, so the camera on the root
    // stays still while the model turns in front of it.
    platform::GameObject& model = ChildOf(root, "Model");
    model.transform().SetLocalPosition({0, 0, 3});
    model.AddComponent<tarnfell::identity::Outline>();
    platform::GameObject& head = ChildOf(model, "Head");
    auto& skin = head.AddComponent<platform::SkinnedMeshRenderer>();
    skin.mesh = platform::Meshes::Box();
    platform::GameObject& body = ChildOf(model, "Body");
    auto& shirt = body.AddComponent<platform::SkinnedMeshRenderer>();
    shirt.mesh = platform::Meshes::Box();
    character.baseModelToRotate = model;
    character.skinRenderer = skin;
    character.shirtRenderer = shirt;
    // Outfits hang under the head, so they turn with the model. The keys are matched against an
    // avatar's texts: Avatar("bandana", "cap") names both outfits here, while a mask such as
    // "visor" has no entry.
    for (const char* key : {"bandana", "cap"}) {
      platform::GameObject& outfit = ChildOf(head, key, false);
      BoxOn(outfit, platform::Color::Black());
      character.outfitsConfig.push_back({key, outfit});
    }
  });
}

// The engine owns what these handles point to. InventoryFixture destroys the engine before this
// struct, so nothing here may be dereferenced after that.
struct TestInventory {
  platform::Handle<KeltoManager> manager;
  platform::Handle<KeltoUIController> controller;
  std::vector<platform::Handle<KeltoInventorySelectionButton>> buttons;
};

// The identity object, as a scene recipe would make it.
inline TestInventory BuildTestInventory(platform::Engine& engine) {
  TestInventory made;
  engine.CreateObject("Identity", [&](platform::GameObject& o) {
    auto& manager = o.AddComponent<KeltoManager>();
    auto& c = o.AddComponent<KeltoUIController>();
    made.manager = manager;
    made.controller = c;
    o.AddComponent<platform::Canvas>();
    platform::GameObject& ui = ChildOf(o, "KeltoUI");
    c.keltoUI = ui;
    platform::GameObject& login = ChildOf(ui, "Login");
    c.loginCanvas = login.AddComponent<platform::CanvasGroup>();
    // The start state is that of a user who has not logged in: the login button is active, the
    // loading button and the bag are not.
    c.loginBttn = ChildOf(login, "LoginButton");
    c.loadingBttn = ChildOf(login, "Loading", false);
    c.inventoryBttn = ChildOf(ui, "Bag", false);
    // Starts inactive, and the slots sit below it, so a new fixture holds no preview copies until
    // OpenInventory.
    platform::GameObject& inventory = ChildOf(ui, "Inventory", false);
    c.inventoryCanvas = inventory.AddComponent<platform::CanvasGroup>();
    platform::GameObject& dull = ChildOf(inventory, "Duller");
    auto& dimmer = dull.AddComponent<platform::Image>();
    // Black with zero alpha: opening raises only the alpha, to 0.8, and closing must bring back
    // exactly this colour.
    dimmer.color = platform::Color(0, 0, 0, 0);
    c.duller = dimmer;
    platform::GameObject& panel = ChildOf(inventory, "Panel");
    c.inventoryPanelObject = panel;
    c.paginationCounterText = ChildOf(panel, "Counter", false).AddComponent<platform::Text>();
    c.nextPageArrow = ChildOf(panel, "Next", false);
    c.prevPageArrow = ChildOf(panel, "Prev", false);
    for (int i = 0; i < 4; ++i) {
      platform::GameObject& slot = ChildOf(panel, "Slot " + std::to_string(i));
      slot.AddComponent<platform::Image>();
      slot.AddComponent<platform::Button>();
      auto& button = slot.AddComponent<KeltoInventorySelectionButton>();
      // Layers 8 to 11, one per slot. A preview camera's mask is 1 shifted by this number, so slot
      // 2 has layer 10 and mask 1024; two slots on one layer would appear in each other's
      // pictures.
      button.previewLayer = 8 + i;
      button.itemArea = ChildOf(slot, "Item", false);
      // A slot without an asset shows the locked area. Read() relies on exactly one of the two
      // areas being active.
      button.lockedArea = ChildOf(slot, "Locked");
      button.renderImage = ChildOf(slot, "Preview").AddComponent<platform::RawImage>();
      // Both lists are filled in the same order, so button(i) and the controller's slot i are the
      // same button.
      c.selectionButtons.push_back(button);
      made.buttons.push_back(button);
    }
    platform::GameObject& stage = ChildOf(o, "PreviewStage");
    // Copies are parented to this stage like the templates, so their heights of 60, 110 and so on
    // count from here, well away from the rest of the object.
    stage.transform().SetLocalPosition({1000, 0, 0});
    c.keltoSkinUIPrefab = ItemPreviewPrefab();
    platform::GameObject& itemTemplate = ChildOf(stage, "GunTemplate", false);
    // Has to run before GetComponent below: the recipe is what puts the SkinManager on the empty
    // template.
    c.keltoSkinUIPrefab.BuildInto(itemTemplate);
    c.keltoSkinUITemplate = itemTemplate.GetComponent<tarnfell::identity::SkinManager>();
    c.modelToAvatarPrefab = AvatarPreviewPrefab();
    platform::GameObject& avatarTemplate = ChildOf(stage, "AvatarTemplate", false);
    c.modelToAvatarPrefab.BuildInto(avatarTemplate);
    c.modelToAvatarButton = avatarTemplate.GetComponent<tarnfell::identity::PlayerAvatarCharacter>();
  });
  return made;
}

// The element stays free text, read without regard to case by ElementStringToUIEnum, so a misspelt
// name gives Air and no error.
inline ItemPtr Item(const std::string& element, platform::Color primary, platform::Color secondary) {
  auto item = std::make_shared<KeltoDNADefaultItem>();
  item->classical_element = element;
  item->primary_color = primary;
  item->secondary_color = secondary;
  return item;
}

// Only the outfits vary. The second colour is plainly blue by the shot tests' rule: about 230 of
// 255 against 77 green and 26 red, well over the margin of 60.
inline AvatarPtr Avatar(const std::string& mask, const std::string& hat) {
  auto avatar = std::make_shared<KeltoDNACustomAvatar>();
  avatar->mask = mask;
  avatar->hat = hat;
  avatar->primary_color = platform::Color(0.9f, 0.7f, 0.5f, 1);
  avatar->secondary_color = platform::Color(0.1f, 0.3f, 0.9f, 1);
  return avatar;
}

inline void ResetInventoryStatics() {
  KeltoUIController::ResetStaticsForTests();
  KeltoInventorySelectionButton::ResetStaticsForTests();
}

class InventoryFixture : public IdentityFixture {
 public:
  InventoryFixture() {
    // Must come before the buttons take heights: with the running value left at 210 by an earlier
    // test, the first button would get 260 and not 60.
    ResetInventoryStatics();
    inv = BuildTestInventory(*engine);
  }
  ~InventoryFixture() override {
    // The engine goes first so that no living component can touch the statics after they are
    // reset. The base destructor then resets an empty pointer, which does nothing.
    engine.reset();
    ResetInventoryStatics();
  }
  KeltoUIController& ui() { return *inv.controller; }
  KeltoManager& manager() { return *inv.manager; }
  KeltoInventorySelectionButton& button(int i) { return *inv.buttons[static_cast<size_t>(i)]; }
  // Gives the manager `n` items (alternating elements) and tells the
  // controller they arrived.
  std::vector<ItemPtr> GiveItems(int n) {
    static const char* kElements[] = {"Air", "Water", "Fire", "Earth"};
    std::vector<ItemPtr> items;
    for (int i = 0; i < n; ++i)
      items.push_back(Item(kElements[i % 4], platform::Color(0.1f * static_cast<float>(i), 0, 0, 1),
                           platform::Color(0, 0.1f * static_cast<float>(i), 0, 1)));
    // The event carries no data, so the list has to be in place before it is raised.
    manager()._userItems = items;
    KeltoManager::OnItemListFetch.Raise();
    return items;
  }
  // The copy a button shows now, through its camera.
  platform::GameObject* PreviewOf(int i) {
    // Null means the slot remembers no camera. After the inventory closes, the camera is still
    // remembered and the result is an inactive copy, so check activeSelf() to know whether it is
    // showing.
    auto* camera = button(i).cachedCamerPreview.get();
    return camera ? &camera->gameObject() : nullptr;
  }

  TestInventory inv;
};

}  // namespace identity_test
