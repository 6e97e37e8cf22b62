#pragma once
// The login prompts a scene may carry: the full-screen login overlay and the
// call-to-action panel, each on a canvas of its own. Their text and look come
// from the "Identity" data file ("KeltoLoginOverlay", "KeltoLoginCTA").

#include "platform/engine/engine.h"

namespace platform {
class SceneSection;
class SceneValues;
}

namespace tarnfell {

namespace identity {
class KeltoLoginOverlay;
class KeltoLoginCTA;
struct LoginCardTexts;
}  // namespace identity

// The login cards' texts from a data file section (the overlay's).
void ReadLoginTexts(const platform::SceneSection& look, identity::LoginCardTexts& texts);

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
