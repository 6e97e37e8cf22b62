/*
 * Initialises the analytics service as soon as the component is created.
 */
#include "game/flow/game_analytics.h"

#include "platform/analytics/analytics.h"

namespace tarnfell {

void GameAnalytics::Awake() { platform::Analytics::Initialize(); }

}  // namespace tarnfell
