/*
 * Creates one object each for the advert manager and the analytics; nothing is returned, so
 * callers get no reference to either.
 */
#include "game/scenes/common/launch_services.h"

#include "game/flow/advert_manager.h"
#include "game/flow/game_analytics.h"
#include "platform/engine/engine.h"

namespace tarnfell {

void BuildLaunchServices(platform::Engine& engine) {
  engine.CreateObject("AdvertManager", [](platform::GameObject& o) { o.AddComponent<AdvertManager>(); });
  engine.CreateObject("GameAnalytics", [](platform::GameObject& o) { o.AddComponent<GameAnalytics>(); });
}

}  // namespace tarnfell
