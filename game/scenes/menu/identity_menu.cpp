/*
 * Registers the identity tables, loads the "Identity" values once and builds the identity object,
 * the login overlay and the login call to action from them, in that order.
 */
#include "game/scenes/menu/identity_menu.h"

#include "game/scenes/common/identity_gun_variants.h"
#include "game/scenes/common/identity_object.h"
#include "game/scenes/common/identity_prompts.h"
#include "game/scenes/common/identity_tables.h"
#include "platform/resources/scene_values.h"
#include "platform/ui/rect_transform.h"

namespace tarnfell {

void BuildMenuIdentity(platform::Engine& engine, const platform::GameObject* panelPlace) {
  RegisterIdentityTables();
  const platform::SceneValues values = platform::SceneValues::Load("Identity");
  const platform::RectTransform* anchor = panelPlace ? panelPlace->GetComponent<platform::RectTransform>() : nullptr;
  // With no panel place, or one without a RectTransform, the object is still built, just without a
  // layout passed in.
  if (anchor)
    BuildIdentityObject(engine, values, GunPreviewPrefab(values), anchor->layout);
  else
    BuildIdentityObject(engine, values, GunPreviewPrefab(values));
  BuildLoginOverlay(engine, values);
  BuildLoginCTA(engine, values);
}

}  // namespace tarnfell
