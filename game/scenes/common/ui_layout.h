#pragma once
// A screen's layout as data: "layouts/<name>" names each box of the screen
// with where it sits in its parent, and the colours, text sizes and other
// numbers the recipe draws it with, so that moving or recolouring a control
// is a change to the file, not to the recipe.
//
//   {"colors": {"ink": [1, 0.95, 0.82], "veil": [0, 0, 0, 0.5]},
//    "boxes": {"Card": {"anchor": [0.5, 0.5], "size": [880, 900]},
//              "Band": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 12]},
//              "Label": {"fill": 8}},
//    "numbers": {"titleSize": 110}}
//
// A box takes "anchor" (both anchors) or "anchorMin" and "anchorMax",
// "pivot", "offset" (from the anchors to the pivot) and "size" (added to the
// anchors' box); or "fill": an inset on every side. A colour is 3 or 4
// numbers. The whole file is checked when it is loaded; a file that cannot
// be read, a bad entry, or a name the file does not hold throws LayoutError
// naming the file and the entry.

#include <nlohmann/json.hpp>

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/math/color.h"
#include "platform/ui/rect.h"

namespace tarnfell {

class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class UiLayout {
 public:
  static UiLayout Load(std::string_view name);
  // The same from memory (tests); `name` is for the errors.
  static UiLayout FromJson(std::string_view name, const nlohmann::json& j);

  platform::RectLayout Box(std::string_view name) const;
  platform::Color Color(std::string_view name) const;
  float Number(std::string_view name) const;
  int Whole(std::string_view name) const;  // a number the file writes without a fraction

 private:
  [[noreturn]] void Missing(std::string_view kind, std::string_view name) const;

  std::string name_;
  std::map<std::string, platform::RectLayout, std::less<>> boxes_;
  std::map<std::string, platform::Color, std::less<>> colors_;
  std::map<std::string, double, std::less<>> numbers_;
};

// A child of `parent` named `name`, laid out by the layout's box of that name.
platform::GameObject& Node(platform::GameObject& parent, const UiLayout& layout, const std::string& name);

}  // namespace tarnfell
