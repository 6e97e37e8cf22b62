#pragma once
// The tunable fields of the "Identity" data file's sections that the
// identity screens' recipes read, with their defaults and ranges.

#include <string>
#include <string_view>

#include "game/progression/gun.h"
#include "platform/math/color.h"
#include "platform/math/math.h"
#include "platform/resources/tuning_table.h"

namespace tarnfell {

// "AvatarFigure": the paint of each of the figure model's slots.
struct AvatarFigureFields {
  platform::Color skin{0.87f, 0.68f, 0.52f}, shirt{0.3f, 0.42f, 0.7f}, trousers{0.18f, 0.2f, 0.26f},
      shoes{0.1f, 0.08f, 0.07f}, eyes{0.08f, 0.07f, 0.07f}, bandana{0.8f, 0.12f, 0.12f},
      gas_mask{0.2f, 0.22f, 0.22f}, gas_mask_lens{0.55f, 0.8f, 0.9f}, skull{0.94f, 0.92f, 0.86f},
      skull_dark{0.06f, 0.05f, 0.05f}, visor_band{0.15f, 0.16f, 0.2f}, visor{0.2f, 0.9f, 1.0f, 0.75f},
      balaclava{0.12f, 0.14f, 0.12f}, balaclava_slot{0.05f, 0.05f, 0.05f}, cap{0.15f, 0.35f, 0.85f},
      helmet{0.33f, 0.4f, 0.22f}, beanie{0.9f, 0.45f, 0.12f}, beanie_pom{0.98f, 0.96f, 0.9f},
      top_hat{0.07f, 0.07f, 0.08f}, top_hat_band{0.7f, 0.1f, 0.15f}, cowboy{0.5f, 0.32f, 0.16f},
      cowboy_band{0.2f, 0.12f, 0.06f};

  // The slot's paint, or null for a slot the table lacks.
  const platform::Color* Paint(std::string_view slot) const;

  static const platform::TuningTable<AvatarFigureFields>& Tuning();
};

// "AvatarPreview": where the figure stands before the preview's camera.
struct AvatarPreviewFields {
  platform::Vec3 figurePosition{0, -1.02f, 4.9f}, figureEuler{0, 0, 0};
  float fieldOfView = 30;
  platform::Color background{0.16f, 0.2f, 0.28f};

  static const platform::TuningTable<AvatarPreviewFields>& Tuning() {
    using F = AvatarPreviewFields;
    static const platform::TuningTable<F> table("AvatarPreview", {
        {"figurePosition", &F::figurePosition, {{-10000, 10000}}},
        {"figureEuler", &F::figureEuler, {{-360, 360}}},
        {"fieldOfView", &F::fieldOfView, {{1, 179}}},
        {"background", platform::TuneOpaque<F, &F::background>(), {{0, 1}}},
    });
    return table;
  }
};

// "GunPreview": where each gun stands before the preview's camera.
struct GunPreviewFields {
  platform::Vec3 ARPosition{-0.06f, 0, 1.75f}, AREuler{12, 62, 0};
  platform::Vec3 M2BrowningPosition{-0.12f, -0.02f, 2.3f}, M2BrowningEuler{12, 62, 0};
  platform::Vec3 MiniGunPosition{-0.08f, 0, 1.8f}, MiniGunEuler{12, 62, 0};
  float fieldOfView = 30;
  platform::Color background{0.16f, 0.2f, 0.28f};

  platform::Vec3 Position(Gun gun) const;
  platform::Vec3 Euler(Gun gun) const;

  static const platform::TuningTable<GunPreviewFields>& Tuning() {
    using F = GunPreviewFields;
    static const platform::TuningTable<F> table("GunPreview", {
        {"ARPosition", &F::ARPosition, {{-10000, 10000}}},
        {"AREuler", &F::AREuler, {{-360, 360}}},
        {"M2BrowningPosition", &F::M2BrowningPosition, {{-10000, 10000}}},
        {"M2BrowningEuler", &F::M2BrowningEuler, {{-360, 360}}},
        {"MiniGunPosition", &F::MiniGunPosition, {{-10000, 10000}}},
        {"MiniGunEuler", &F::MiniGunEuler, {{-360, 360}}},
        {"fieldOfView", &F::fieldOfView, {{1, 179}}},
        {"background", platform::TuneOpaque<F, &F::background>(), {{0, 1}}},
    });
    return table;
  }
};

// "KeltoInventorySelectionButton": the slots' grid and their preview layers.
struct SlotGridFields {
  int firstPreviewLayer = 8;  // slot i previews on this layer + i
  float slotSize = 420, slotGap = 30;

  static const platform::TuningTable<SlotGridFields>& Tuning() {
    using F = SlotGridFields;
    static const platform::TuningTable<F> table("KeltoInventorySelectionButton", {
        {"firstPreviewLayer", &F::firstPreviewLayer, {{0, 31}}},
        {"slotSize", &F::slotSize, {{1, 10000}}},
        {"slotGap", &F::slotGap, {{0, 10000}}},
    });
    return table;
  }
};

// "InventoryPanel": the inventory's size on screen.
struct InventoryPanelFields {
  platform::Vec2 size{1000, 1320};

  static const platform::TuningTable<InventoryPanelFields>& Tuning() {
    static const platform::TuningTable<InventoryPanelFields> table(
        "InventoryPanel", {{"size", &InventoryPanelFields::size, {{1, 100000}}}});
    return table;
  }
};

// "IdentityPanel": where the small panel sits when the scene does not say.
struct IdentityPanelFields {
  platform::Vec2 anchor{0, 1}, size{300, 110}, offset{190, -290};

  static const platform::TuningTable<IdentityPanelFields>& Tuning() {
    using F = IdentityPanelFields;
    static const platform::TuningTable<F> table("IdentityPanel", {
        {"anchor", &F::anchor, {{0, 1}}},
        {"size", &F::size, {{1, 100000}}},
        {"offset", &F::offset, {{-100000, 100000}}},
    });
    return table;
  }
};

// "IdentityCanvas": the identity screens' place in the drawing order.
struct IdentityCanvasFields {
  int sortingOrder = 40;

  static const platform::TuningTable<IdentityCanvasFields>& Tuning() {
    static const platform::TuningTable<IdentityCanvasFields> table(
        "IdentityCanvas", {{"sortingOrder", &IdentityCanvasFields::sortingOrder, {{-32768, 32767}}}});
    return table;
  }
};

// "PreviewStage": where the previews' models stand, far from the scenes.
struct PreviewStageFields {
  platform::Vec3 position{0, -5000, 0};

  static const platform::TuningTable<PreviewStageFields>& Tuning() {
    static const platform::TuningTable<PreviewStageFields> table(
        "PreviewStage", {{"position", &PreviewStageFields::position, {{-100000, 100000}}}});
    return table;
  }
};

// "KeltoLoginOverlay": the overlay's dim, card and the words the login
// texts do not hold.
struct LoginOverlayFields {
  int sortingOrder = 60;
  platform::Color dim{0.02f, 0.03f, 0.06f, 0.85f};
  platform::Vec2 size{860, 640};
  std::string title = "Kelto", dismiss = "Not now";

  static const platform::TuningTable<LoginOverlayFields>& Tuning() {
    using F = LoginOverlayFields;
    static const platform::TuningTable<F> table("KeltoLoginOverlay", {
        {"sortingOrder", &F::sortingOrder, {{-32768, 32767}}},
        {"dim", &F::dim, {{0, 1}}},
        {"size", &F::size, {{1, 100000}}},
        {"title", &F::title},
        {"dismiss", &F::dismiss},
    });
    return table;
  }
};

// "KeltoLoginCTA": the call to log in over the menu.
struct LoginCTAFields {
  int sortingOrder = 55;
  platform::Color dim{0.02f, 0.03f, 0.06f, 0.7f};
  platform::Vec2 size{820, 460};
  std::string message = "Bring your Kelto avatars and items into the game.", login = "Log in";

  static const platform::TuningTable<LoginCTAFields>& Tuning() {
    using F = LoginCTAFields;
    static const platform::TuningTable<F> table("KeltoLoginCTA", {
        {"sortingOrder", &F::sortingOrder, {{-32768, 32767}}},
        {"dim", &F::dim, {{0, 1}}},
        {"size", &F::size, {{1, 100000}}},
        {"message", &F::message},
        {"login", &F::login},
    });
    return table;
  }
};

// The tables of the "Identity" data file's sections.
void RegisterIdentityTables();

}  // namespace tarnfell
