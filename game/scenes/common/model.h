#pragma once
// Models as data: "models/<name>" holds a tree of parts, each a named node
// with a transform and, when it is drawn, a primitive mesh and one of the
// model's materials. A recipe loads a model once per template and builds a
// copy under each object the template makes; its colours come from the
// recipe's paint where the model names a paint slot.
//
//   {"materials": [{"name": "Hull", "paint": "hull"},
//                  {"name": "Dark", "paint": "trim", "times": [0.3, 0.3, 0.32]},
//                  {"name": "Skin", "color": [0.86, 0.66, 0.5]}],
//    "parts": [{"name": "Hull", "mesh": "Box", "material": "Hull",
//               "position": [0, 0.35, -0.4], "scale": [2.6, 1.1, 6.0]},
//              {"name": "Gunner", "position": [0, 0.9, 1.2], "parts": [...]}],
//    "anchors": {"Shoot Spot": [0, 0.5, 1.6]}}
//
// "mesh" is Box, Quad, Plane (with "segments": subdivisions), or Sphere,
// Cylinder, Cone or Capsule with "segments"; "euler" is in degrees. Instead
// of "mesh", "shape" lists several of them, each with its own "position",
// "euler" and "scale", drawn as one mesh in one material:
//
//   {"name": "Skin", "material": "Skin", "renderer": "Skinned", "shape": [
//      {"mesh": "Sphere", "segments": 12, "position": [0, 1.68, 0], "scale": [0.42, 0.42, 0.42]},
//      {"mesh": "Cylinder", "segments": 8, "position": [0, 1.46, 0]}]}
//
// A drawn part's "renderer" is "Plain" (the default) or "Skinned". A part
// with "active": false is built switched off. A material is lit unless its
// "shading" is "Unlit", or "UnlitWhenClear" and its colour is see-through.
// Material names are prefixed with the recipe's name for them ("BoatWeak
// Hull"), when it gives one. A model that cannot be read throws ModelError
// naming the file and what was wrong.

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/math/color.h"
#include "platform/render/material.h"

namespace tarnfell {

class ModelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The colours a recipe gives the model's paint slots, by slot name.
using ModelPaint = std::map<std::string, platform::Color, std::less<>>;

// Called for each node as it is made (`done` false: before its children) and
// once its children are made (`done` true), so that a recipe can hang its
// components where they belong.
using ModelHook = std::function<void(std::string_view name, platform::GameObject& node, bool done)>;

class Model {
 public:
  // Reads "models/<name>" and makes its materials, named "<prefix> <Name>".
  static Model Load(std::string_view name, std::string_view prefix, const ModelPaint& paint = {});

  // Builds the parts under `parent`, in the file's order.
  void Build(platform::GameObject& parent, const ModelHook& hook = {}) const;
  // A material of the model by its name in the file, or nullptr.
  platform::MaterialPtr Material(std::string_view name) const;
  // A point or a number the recipe places things by ("anchors": {"Shoot
  // Spot": [0, 0.5, 1.6], "Head Zone Radius": 0.36}); throws ModelError for
  // a name the model does not give.
  platform::Vec3 Anchor(std::string_view name) const;
  float AnchorNumber(std::string_view name) const;
  // A list of names ("Masks": ["bandana", "skull"]).
  std::vector<std::string> AnchorNames(std::string_view name) const;
  // The paint slots that model `name`'s materials take, in file order.
  static std::vector<std::string> PaintSlots(std::string_view name);
  // The local position of the first part named `name`, depth first.
  platform::Vec3 PartPosition(std::string_view name) const;

  struct Node;

 private:
  std::string name_;
  std::shared_ptr<const std::vector<Node>> parts_;
  std::shared_ptr<const nlohmann::json> anchors_;
  std::map<std::string, platform::MaterialPtr, std::less<>> materials_;
};

// One copy of model `name` under `parent` (materials made for it alone).
void BuildModel(platform::GameObject& parent, std::string_view name, std::string_view prefix,
                const ModelPaint& paint = {}, const ModelHook& hook = {});

}  // namespace tarnfell
