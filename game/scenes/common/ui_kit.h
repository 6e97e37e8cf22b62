#pragma once
// More helpers for screen UI recipes, beside ui_parts.h: captions with a
// colour, images that take no touches, and pictures from sprites.

#include <functional>
#include <string>
#include <string_view>

#include "game/scenes/common/ui_parts.h"

namespace tarnfell::ui {

using screen_ui::At;
using screen_ui::Fill;
using screen_ui::Colors;
using screen_ui::Label;
using screen_ui::Node;

// A dim veil over the screen behind a panel.
inline constexpr platform::Color kDim{0.02f, 0.04f, 0.08f, 0.55f};

platform::Text& Caption(platform::GameObject& o, std::string text, int size, platform::Color color = Colors().ink,
                        bool bold = false, platform::TextAnchor align = platform::TextAnchor::MiddleCenter);
// A plain image; with raycastTarget false touches pass through it.
platform::Image& Paint(platform::GameObject& o, platform::Color color, bool raycastTarget = true);
// The sprite at `path`, tinted; a missing picture is logged and leaves a
// plain tinted rectangle.
platform::Image& Picture(platform::GameObject& o, std::string_view path, platform::Color tint = platform::Color::White(),
                         bool raycastTarget = false);

}  // namespace tarnfell::ui
