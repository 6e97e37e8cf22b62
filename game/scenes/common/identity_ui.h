#pragma once
// Small helpers for the identity screens' UI: a child laid out in its
// parent, panels, labels and buttons with a label.

#include <functional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/math/color.h"
#include "platform/resources/tuning_table.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"

namespace platform {
class Button;
class Image;
class SceneSection;
}  // namespace platform

namespace tarnfell::identity_ui {

// A child of `parent` with a RectTransform set to `layout`.
platform::GameObject& Node(platform::GameObject& parent, std::string name, const platform::RectLayout& layout);
// A box of `size` whose pivot sits `offset` from `anchor`.
platform::RectLayout At(platform::Vec2 anchor, platform::Vec2 size, platform::Vec2 offset = {0, 0},
                        platform::Vec2 pivot = {0.5f, 0.5f});
// Fills the parent, inset on every side.
platform::RectLayout Fill(float inset = 0);

platform::Image& Panel(platform::GameObject& o, const platform::Color& color);
platform::Text& Label(platform::GameObject& o, std::string text, int size, const platform::Color& color,
                      bool bold = false, platform::TextAnchor align = platform::TextAnchor::MiddleCenter);
// A filled panel with a centred label (the child "Label") that runs
// `onClick` when pressed.
platform::Button& TextButton(platform::GameObject& o, std::string text, int size, const platform::Color& fill,
                             const platform::Color& ink, std::function<void()> onClick);

// The identity screens' palette, from a data file section.
struct Palette {
  platform::Color panel{0.07f, 0.1f, 0.16f, 1};
  platform::Color panelLight{0.14f, 0.19f, 0.27f, 1};
  platform::Color ink{1.0f, 0.95f, 0.82f, 1};
  platform::Color darkInk{0.08f, 0.08f, 0.1f, 1};
  platform::Color accent{0.36f, 0.78f, 0.95f, 1};
  platform::Color muted{0.6f, 0.66f, 0.74f, 1};
  platform::Color warning{0.95f, 0.45f, 0.35f, 1};

  static const platform::TuningTable<Palette>& Tuning() {
    using F = Palette;
    static const platform::TuningTable<F> table("palette", {
        {"panel", &F::panel, {{0, 1}}},
        {"panelLight", &F::panelLight, {{0, 1}}},
        {"ink", platform::TuneOpaque<F, &F::ink>(), {{0, 1}}},
        {"darkInk", platform::TuneOpaque<F, &F::darkInk>(), {{0, 1}}},
        {"accent", platform::TuneOpaque<F, &F::accent>(), {{0, 1}}},
        {"muted", platform::TuneOpaque<F, &F::muted>(), {{0, 1}}},
        {"warning", platform::TuneOpaque<F, &F::warning>(), {{0, 1}}},
    });
    return table;
  }
};
Palette ReadPalette(const platform::SceneSection& section);

}  // namespace tarnfell::identity_ui
