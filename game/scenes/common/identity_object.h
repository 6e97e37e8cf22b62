#pragma once
// The identity object: the identity manager and the inventory controller on
// one object that lives across scene loads, with the identity panel (login
// button, loading indicator, bag button), the inventory screen and the
// preview stage, where the previews' models and cameras stand far from
// everything else. Its values are the "Identity" data file's.
//
// The scene that brings the identity integration builds it on every load;
// on a later load the copy does nothing and is removed (the first object
// lives on).

#include "platform/engine/engine.h"
#include "platform/ui/rect.h"

namespace platform {
class SceneValues;
}

namespace tarnfell {

namespace identity {
class KeltoManager;
class KeltoUIController;
}  // namespace identity

struct IdentityObject {
  platform::Handle<identity::KeltoManager> manager;
  platform::Handle<identity::KeltoUIController> controller;
};

// `itemPreview` is the model the item previews copy (a camera and a
// SkinManager on its root); `panelPlace` puts the panel on the screen.
IdentityObject BuildIdentityObject(platform::Engine& engine, const platform::SceneValues& values,
                                   const platform::Prefab& itemPreview, const platform::RectLayout& panelPlace);
// As above, with the panel where the data file puts it.
IdentityObject BuildIdentityObject(platform::Engine& engine, const platform::SceneValues& values,
                                   const platform::Prefab& itemPreview);

// Names the tests and tools look for.
namespace identity_names {
inline constexpr const char* kRoot = "KeltoManager";
inline constexpr const char* kLoginButton = "LoginButton";
inline constexpr const char* kBagButton = "BagButton";
inline constexpr const char* kInventoryPanel = "InventoryPanel";
inline constexpr const char* kSlot = "Slot ";  // + 0..3
inline constexpr const char* kAvatarsTab = "AvatarsTab";
inline constexpr const char* kItemsTab = "ItemsTab";
inline constexpr const char* kNextArrow = "NextPage";
inline constexpr const char* kPrevArrow = "PrevPage";
inline constexpr const char* kClose = "CloseInventory";
}  // namespace identity_names

}  // namespace tarnfell
