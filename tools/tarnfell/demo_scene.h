#pragma once
// The "demo" scene: one of everything the window backend draws, plays and
// reads (meshes with shared and own materials, instancing, sky, fog, light,
// particles, lines, a render texture, post tint, screen and world UI, touch
// input, sound, an animator). It runs headless too.

#include <string_view>

namespace platform {
class Engine;
}

namespace tarnfell {

struct DemoOptions {
  // The crowd: objects spread over five mesh and material pairs.
  int crowd = 200;
  // False leaves only the camera, the light, the crowd and the UI (for the
  // instancing figure).
  bool extras = true;
};

// Registers "demo" (everything) and "demo-crowd" (extras off).
void RegisterDemoScenes(platform::Engine& engine);
void BuildDemoScene(platform::Engine& engine, const DemoOptions& options);

// Names the pixel checks look for.
namespace demo {
inline constexpr std::string_view kCamera = "Main Camera";
inline constexpr std::string_view kReferenceBox = "Reference Box";  // unlit, pure red
inline constexpr std::string_view kTwinShared = "Twin Shared";      // unlit, the shared yellow
inline constexpr std::string_view kTwinTinted = "Twin Tinted";      // its own copy, tinted cyan
inline constexpr std::string_view kTitle = "Title";                 // the title label
inline constexpr std::string_view kTitlePanel = "Title Panel";
inline constexpr std::string_view kPreviewImage = "Preview";        // raw image of the render texture
inline constexpr std::string_view kTintVolume = "Tint Volume";
}  // namespace demo

}  // namespace tarnfell
