#pragma once
// The login prompts a scene may carry: the full-screen login overlay and the
// call-to-action panel, each on a canvas of its own. Their text and look come
// from the "Identity" data file ("KeltoLoginOverlay", "KeltoLoginCTA").

#include "platform/engine/engine.h"

namespace platform {
class SceneValues;
}

namespace tarnfell {

namespace identity {
class KeltoLoginOverlay;
class KeltoLoginCTA;
}  // namespace identity

platform::Handle<identity::KeltoLoginOverlay> BuildLoginOverlay(platform::Engine& engine,
                                                                 const platform::SceneValues& values);
platform::Handle<identity::KeltoLoginCTA> BuildLoginCTA(platform::Engine& engine, const platform::SceneValues& values);

namespace identity_names {
inline constexpr const char* kOverlay = "KeltoLoginOverlay";
inline constexpr const char* kOverlayLogin = "OverlayLogin";
inline constexpr const char* kOverlayDismiss = "OverlayNotNow";
inline constexpr const char* kCTA = "KeltoLoginCTA";
inline constexpr const char* kCTALogin = "CTALogin";
inline constexpr const char* kCTAClose = "CTAClose";
}  // namespace identity_names

}  // namespace tarnfell
