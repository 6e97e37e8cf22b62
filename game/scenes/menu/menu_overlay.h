#pragma once
// The menu's screen layer over the map: the top bar (options, the next
// level's number, the coins), the card toward the next gun, the place of the
// identity panel, the upgrades every gun has, the way into the gun screen,
// Play, and the cover shown on a first launch; the gun screen and the
// options panel open over it all. The bottom `bannerHeight` units are left
// to the advert banner.

#include "platform/engine/engine.h"
#include "platform/resources/scene_values.h"

namespace platform {
class Button;
}

namespace tarnfell {

struct MenuOverlay {
  platform::Handle<platform::GameObject> canvas;
  platform::Handle<platform::GameObject> topBar;
  // Where the identity panel goes: an empty, anchored object at the top left
  // under the bar ("IdentityPanel"). The identity integration builds into it.
  platform::Handle<platform::GameObject> identityPanel;
  // The free part of the screen, between the panels, where the map shows
  // the next level: an empty, anchored object ("MapView").
  platform::Handle<platform::GameObject> mapView;
  platform::Handle<platform::GameObject> play;
  platform::Handle<platform::GameObject> guns;       // opens the gun screen
  platform::Handle<platform::GameObject> gunScreen;  // hidden until opened
  platform::Handle<platform::Button> options;        // opens the options panel
  platform::Handle<platform::GameObject> optionsPanel;
  platform::Handle<platform::GameObject> firstLaunchCover;  // MenuUI.loadingObj
  float bannerHeight = 150;
};

MenuOverlay BuildMenuOverlay(platform::Engine& engine, const platform::SceneValues& values);

}  // namespace tarnfell
