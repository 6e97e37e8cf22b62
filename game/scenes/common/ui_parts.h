#pragma once
// Helpers for building screen UI: a child object laid out in its parent,
// labels, plain panels and the game's palette.

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/math/color.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"
#include "platform/resources/tuning_table.h"

namespace platform {
class Button;
class Image;
}  // namespace platform

namespace tarnfell::screen_ui {

// "screenPalette": the game screens' colours.
struct ScreenColors {
  platform::Color ink{1.0f, 0.95f, 0.82f};
  platform::Color darkInk{0.08f, 0.08f, 0.1f};
  platform::Color accent{0.95f, 0.62f, 0.16f};
  platform::Color panel{0.07f, 0.1f, 0.16f};
  platform::Color panelLight{0.14f, 0.19f, 0.27f};
  platform::Color muted{0.6f, 0.66f, 0.74f};

  static const platform::TuningTable<ScreenColors>& Tuning() {
    using F = ScreenColors;
    static const platform::TuningTable<F> table("screenPalette", {
        {"ink", platform::TuneOpaque<F, &F::ink>(), {{0, 1}}},
        {"darkInk", platform::TuneOpaque<F, &F::darkInk>(), {{0, 1}}},
        {"accent", platform::TuneOpaque<F, &F::accent>(), {{0, 1}}},
        {"panel", platform::TuneOpaque<F, &F::panel>(), {{0, 1}}},
        {"panelLight", platform::TuneOpaque<F, &F::panelLight>(), {{0, 1}}},
        {"muted", platform::TuneOpaque<F, &F::muted>(), {{0, 1}}},
    });
    return table;
  }
};

// The palette the screens are built with: the defaults until a scene's
// recipe applies its section.
const ScreenColors& Colors();
void ApplyColors(const platform::SceneValues& values);

// A child of `parent` with a RectTransform set to `layout`. Its components
// wake as they are added; with `build`, once build has filled the object, so
// that Awake sees the fields build set.
platform::GameObject& Node(platform::GameObject& parent, std::string name, const platform::RectLayout& layout);
platform::GameObject& Node(platform::GameObject& parent, std::string name, const platform::RectLayout& layout,
                           const std::function<void(platform::GameObject&)>& build);

// Layouts: a box of `size` whose pivot sits `offset` from `anchor`.
platform::RectLayout At(platform::Vec2 anchor, platform::Vec2 size, platform::Vec2 offset = {0, 0},
                        platform::Vec2 pivot = {0.5f, 0.5f});
// Fills the parent, inset on every side.
platform::RectLayout Fill(float inset = 0);
// A band across the parent's width at the top (y 1) or bottom (y 0).
platform::RectLayout Band(float y, float height, float offsetY = 0);

platform::Image& Panel(platform::GameObject& o, const platform::Color& color);
// A panel showing the sprite at `path` tinted by `color`; a missing picture
// is logged and leaves the plain panel.
platform::Image& Picture(platform::GameObject& o, std::string_view path, const platform::Color& color);
platform::Text& Label(platform::GameObject& o, std::string text, int size, bool bold = false,
                      const platform::Color& color = Colors().ink,
                      platform::TextAnchor align = platform::TextAnchor::MiddleCenter);
// A filled panel with a centred label and a button; the label is the
// object's child "Label".
platform::Button& TextButton(platform::GameObject& o, std::string text, int size, const platform::Color& fill,
                             const platform::Color& ink = Colors().darkInk);

}  // namespace tarnfell::screen_ui
