/*
 * Turns a layout JSON file into a checked set of named boxes, colours and numbers, and serves them
 * to the screen recipes. Load reads the file and passes it to FromJson, which sorts the entries
 * into three maps and throws on the first bad one, so a UiLayout that exists has passed the
 * checks. The lookups then have one way left to fail for a missing name, through Missing. Errors
 * from all these paths go through Fail, which puts the layout's name in front.
 */
#include "game/scenes/common/ui_layout.h"

#include <cmath>
#include <cstdint>

#include "game/scenes/common/ui_parts.h"
#include "platform/resources/resources.h"

namespace tarnfell {
namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(std::string_view layout, const std::string& what) {
  throw LayoutError("layout \"layouts/" + std::string(layout) + "\": " + what);
}

// The field must be present in the box: indexing a const Json with a missing key is undefined.
// ReadBox keeps to this by asking only for keys it has just met.
platform::Vec2 ReadVec2(std::string_view layout, const Json& box, const char* field, const std::string& where) {
  const Json& v = box[field];
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    Fail(layout, where + "." + field + " is not 2 numbers: " + v.dump());
  return {v[0].get<float>(), v[1].get<float>()};
}

platform::RectLayout ReadBox(std::string_view layout, const std::string& name, const Json& box) {
  const std::string where = "box \"" + name + "\"";
  if (!box.is_object()) Fail(layout, where + " is not an object");
  platform::RectLayout out;
  if (box.contains("fill")) {
    if (!box["fill"].is_number()) Fail(layout, where + ".fill is not a number: " + box["fill"].dump());
    // "fill" sets both anchors and the size, so it has to stand alone; a size of 1 means it is the
    // box's only field.
    if (box.size() != 1) Fail(layout, where + " has \"fill\" and other fields");
    const float inset = box["fill"].get<float>();
    out.anchorMin = {0, 0};
    out.anchorMax = {1, 1};
    // sizeDelta is added to the anchors' box, so the inset counts twice: "fill": 8 gives -16, and
    // a parent 200 wide leaves a box 184 wide.
    out.sizeDelta = {-2 * inset, -2 * inset};
    return out;
  }
  // Walking the keys, not asking for known ones, is what catches a misspelt field. A field the box
  // leaves out keeps the RectLayout default.
  for (auto it = box.begin(); it != box.end(); ++it) {
    const std::string& key = it.key();
    if (key == "anchor") {
      out.anchorMin = out.anchorMax = ReadVec2(layout, box, "anchor", where);
    } else if (key == "anchorMin") {
      out.anchorMin = ReadVec2(layout, box, "anchorMin", where);
    } else if (key == "anchorMax") {
      out.anchorMax = ReadVec2(layout, box, "anchorMax", where);
    } else if (key == "pivot") {
      out.pivot = ReadVec2(layout, box, "pivot", where);
    } else if (key == "offset") {
      out.anchoredPosition = ReadVec2(layout, box, "offset", where);
    } else if (key == "size") {
      out.sizeDelta = ReadVec2(layout, box, "size", where);
    } else {
      Fail(layout, where + " has an unknown field \"" + key + "\"");
    }
  }
  // "anchor" writes both anchors, so together with either of the others the result would hang on
  // the order the keys are visited in.
  if (box.contains("anchor") && (box.contains("anchorMin") || box.contains("anchorMax")))
    Fail(layout, where + " has \"anchor\" and \"anchorMin\"/\"anchorMax\"");
  return out;
}

platform::Color ReadColor(std::string_view layout, const std::string& name, const Json& v) {
  if (!v.is_array() || v.size() < 3 || v.size() > 4)
    Fail(layout, "colour \"" + name + "\" is not 3 or 4 numbers: " + v.dump());
  // Alpha starts at 1, so three numbers give an opaque colour: [1, 0.95, 0.82] becomes {1, 0.95,
  // 0.82, 1}.
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) Fail(layout, "colour \"" + name + "\" is not 3 or 4 numbers: " + v.dump());
    c[i] = v[i].get<float>();
  }
  return {c[0], c[1], c[2], c[3]};
}

}  // namespace

UiLayout UiLayout::Load(std::string_view name) {
  Json j;
  try {
    j = platform::Resources::LoadJson("layouts/" + std::string(name));
  } catch (const std::exception& e) {
    // Rethrown as LayoutError so that callers have one type to catch. FromJson is called outside
    // the try, or its errors would get the layout prefix twice.
    Fail(name, e.what());
  }
  return FromJson(name, j);
}

UiLayout UiLayout::FromJson(std::string_view name, const Json& j) {
  if (!j.is_object()) Fail(name, "not a JSON object");
  UiLayout out;
  out.name_ = name;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& part = it.key();
    if (part != "boxes" && part != "colors" && part != "numbers")
      Fail(name, "unknown part \"" + part + "\" (expected boxes, colors, numbers)");
    if (!it->is_object()) Fail(name, "\"" + part + "\" is not an object");
    for (auto e = it->begin(); e != it->end(); ++e) {
      if (part == "boxes") {
        out.boxes_[e.key()] = ReadBox(name, e.key(), *e);
      } else if (part == "colors") {
        out.colors_[e.key()] = ReadColor(name, e.key(), *e);
      } else {
        if (!e->is_number()) Fail(name, "number \"" + e.key() + "\" is not a number: " + e->dump());
        out.numbers_[e.key()] = e->get<double>();
      }
    }
  }
  return out;
}

// Being noreturn, it lets the lookups dereference their iterator after the end() check without
// another branch.
void UiLayout::Missing(std::string_view kind, std::string_view name) const {
  Fail(name_, "no " + std::string(kind) + " \"" + std::string(name) + "\"");
}

platform::RectLayout UiLayout::Box(std::string_view name) const {
  const auto it = boxes_.find(name);
  if (it == boxes_.end()) Missing("box", name);
  return it->second;
}

platform::Color UiLayout::Color(std::string_view name) const {
  const auto it = colors_.find(name);
  if (it == colors_.end()) Missing("colour", name);
  return it->second;
}

float UiLayout::Number(std::string_view name) const {
  const auto it = numbers_.find(name);
  if (it == numbers_.end()) Missing("number", name);
  return static_cast<float>(it->second);
}

int UiLayout::Whole(std::string_view name) const {
  const auto it = numbers_.find(name);
  if (it == numbers_.end()) Missing("number", name);
  // 110 passes and 110.5 throws. The range test comes before the cast because converting a double
  // that does not fit an int is undefined. Numbers are stored as double so that large whole values
  // are still exact here; a float would round above 2^24.
  if (it->second != std::floor(it->second) || std::fabs(it->second) > INT32_MAX)
    Fail(name_, "number \"" + std::string(name) + "\" is not a whole number: " + Json(it->second).dump());
  return static_cast<int>(it->second);
}

// The object and its box share one name. The box is looked up before the object is created, so a
// missing name throws and leaves no half-made child behind.
platform::GameObject& Node(platform::GameObject& parent, const UiLayout& layout, const std::string& name) {
  return screen_ui::Node(parent, name, layout.Box(name));
}

}  // namespace tarnfell
