/*
 * Reads a JSON description of a model into materials and a tree of nodes, and later turns that
 * tree into game objects. Load checks materials and parts in full, so a bad file throws before
 * Build has made any object; anchors are checked only when one is asked for. The tree and the
 * anchors sit behind shared pointers to const data, so copies of a Model share them, and repeated
 * builds from one Model use the same materials. Combined meshes are shared more widely, through a
 * cache that outlives the Model.
 */
#include "game/scenes/common/model.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "game/scenes/common/scene_parts.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_tools.h"
#include "platform/resources/resources.h"

namespace tarnfell {

// One part as read from the file. At most one of mesh and shape is set; with neither, the node is
// a bare transform that groups its parts. An empty material means that nothing is drawn.
struct Model::Node {
  std::string name, mesh, material;
  int segments = 16;
  platform::Vec3 position{0, 0, 0}, euler{0, 0, 0}, scale{1, 1, 1};
  platform::MeshPtr shape;  // several primitives in one mesh
  bool skinned = false, active = true;
  std::vector<Node> parts;
};

namespace {

using Json = nlohmann::json;

// Being noreturn, it lets callers use a value straight after the check that guards it, without an
// else or a dummy return.
[[noreturn]] void Fail(std::string_view model, const std::string& what) {
  throw ModelError("model \"models/" + std::string(model) + "\": " + what);
}

// An absent field gives the fallback, but a present one must be well formed: [1, 2] throws instead
// of being filled up.
platform::Vec3 ReadVec3(std::string_view model, const Json& j, const char* field, const std::string& where,
                        platform::Vec3 fallback) {
  if (!j.contains(field)) return fallback;
  const Json& v = j[field];
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    Fail(model, where + "." + field + " is not 3 numbers: " + v.dump());
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

platform::Color ReadColor(std::string_view model, const Json& v, const std::string& where) {
  if (!v.is_array() || v.size() < 3 || v.size() > 4)
    Fail(model, where + " is not 3 or 4 numbers: " + v.dump());
  // Alpha starts at 1, so a colour of three numbers is opaque.
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) Fail(model, where + " is not 3 or 4 numbers: " + v.dump());
    c[i] = v[i].get<float>();
  }
  return {c[0], c[1], c[2], c[3]};
}

// MakeMesh treats a name it doesn't recognise as a capsule, so this list is what keeps unknown
// names out. A new mesh has to be added here, in MakeMesh and in the error text below.
const std::vector<std::string_view> kMeshes = {"Box", "Quad", "Plane", "Sphere", "Cylinder", "Cone", "Capsule"};

// Each current value is passed as its own fallback, so fields left out keep the defaults from
// Node: no offset, no rotation, scale 1.
void ReadPlacement(std::string_view model, const Json& j, const std::string& at, platform::Vec3& position,
                   platform::Vec3& euler, platform::Vec3& scale) {
  position = ReadVec3(model, j, "position", at, position);
  euler = ReadVec3(model, j, "euler", at, euler);
  scale = ReadVec3(model, j, "scale", at, scale);
}

// "mesh" and "segments" (a plane's subdivisions, from 1).
void ReadPrimitive(std::string_view model, const Json& j, const std::string& at, Model::Node& n) {
  // The JSON is const, where subscripting a missing key is undefined behaviour, so callers must
  // test for "mesh" before coming here.
  n.mesh = j["mesh"].is_string() ? j["mesh"].get<std::string>() : "";
  if (std::find(kMeshes.begin(), kMeshes.end(), n.mesh) == kMeshes.end())
    Fail(model, at + " has mesh " + j["mesh"].dump() + "; known meshes: Box, Quad, Plane, Sphere, Cylinder, Cone, Capsule");
  // A plane may have a single subdivision, while the others need at least 3: "segments": 2 passes
  // for a Plane and throws for a Cone. Box and Quad are held to the same range although MakeMesh
  // ignores their count.
  const int least = n.mesh == "Plane" ? 1 : 3;
  if (n.mesh == "Plane") n.segments = 1;
  if (j.contains("segments")) {
    if (!j["segments"].is_number_integer() || j["segments"].get<int>() < least || j["segments"].get<int>() > 256)
      Fail(model, at + ".segments is not a whole number from " + std::to_string(least) + " to 256");
    n.segments = j["segments"].get<int>();
  }
}

// Declared early because CombinedShape builds its pieces with it.
platform::MeshPtr MakeMesh(const Model::Node& n);

// Shapes are made once per process and shared by every copy: the key holds
// the shape's whole text, so a changed file makes a new one.
platform::MeshPtr CombinedShape(std::string_view model, const Json& shape, const std::string& at) {
  static std::map<std::string, platform::MeshPtr, std::less<>> made;
  // The part's path is in the key too, such as part "Gunner" "Skin", so equal shapes in
  // differently named parts are made separately. The dump sorts object keys, so reordering fields
  // in the file still finds the same entry.
  const std::string key = std::string(model) + at + shape.dump();
  // A hit may skip the checks below, since an entry is stored only after the same text has passed
  // them all.
  if (const auto it = made.find(key); it != made.end()) return it->second;
  std::vector<platform::MeshPart> pieces;
  for (size_t i = 0; i < shape.size(); ++i) {
    const std::string where = at + ".shape[" + std::to_string(i) + "]";
    if (!shape[i].is_object() || !shape[i].contains("mesh")) Fail(model, where + " has no \"mesh\"");
    // A new Node for each piece, so that no segments or placement carry over from the one before.
    Model::Node piece;
    ReadPrimitive(model, shape[i], where, piece);
    ReadPlacement(model, shape[i], where, piece.position, piece.euler, piece.scale);
    pieces.push_back({MakeMesh(piece), piece.position, piece.euler, piece.scale});
  }
  return made.emplace(key, platform::Meshes::Combine(std::string(model) + " " + at, pieces)).first->second;
}

// Reads a part and, by recursion, its children. The path grows on the way down, so an error in a
// nested part names its ancestors too. The model's materials must already be read, because names
// are checked against them here.
Model::Node ReadNode(std::string_view model, const Json& j, const std::string& where,
                     const std::map<std::string, platform::MaterialPtr, std::less<>>& materials) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
    Fail(model, where + " is not a part with a \"name\"");
  Model::Node n;
  n.name = j["name"].get<std::string>();
  const std::string at = where + " \"" + n.name + "\"";
  if (j.contains("mesh") && j.contains("shape")) Fail(model, at + " has both \"mesh\" and \"shape\"");
  if (j.contains("mesh")) ReadPrimitive(model, j, at, n);
  if (j.contains("shape")) {
    if (!j["shape"].is_array() || j["shape"].empty()) Fail(model, at + ".shape is not a list of meshes");
    n.shape = CombinedShape(model, j["shape"], at);
  }
  if (j.contains("mesh") || j.contains("shape")) {
    // BuildNode looks the material up without testing the result, and relies on this check.
    if (!j.contains("material") || !j["material"].is_string() || !materials.count(j["material"].get<std::string>()))
      Fail(model, at + " names no material of the model");
    n.material = j["material"].get<std::string>();
  }
  if (j.contains("renderer")) {
    // A value that isn't a string compares unequal to both names and so ends up in the same error.
    if (j["renderer"] != "Skinned" && j["renderer"] != "Plain")
      Fail(model, at + " has renderer " + j["renderer"].dump() + "; expected \"Plain\" or \"Skinned\"");
    if (n.material.empty()) Fail(model, at + " has a renderer but no mesh");
    n.skinned = j["renderer"] == "Skinned";
  }
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) Fail(model, at + ".active is not true or false");
    n.active = j["active"].get<bool>();
  }
  ReadPlacement(model, j, at, n.position, n.euler, n.scale);
  if (j.contains("parts")) {
    if (!j["parts"].is_array()) Fail(model, at + ".parts is not a list");
    for (const Json& p : j["parts"]) n.parts.push_back(ReadNode(model, p, at, materials));
  }
  return n;
}

platform::MeshPtr MakeMesh(const Model::Node& n) {
  namespace Meshes = platform::Meshes;
  if (n.mesh == "Box") return Meshes::Box();
  if (n.mesh == "Quad") return Meshes::Quad();
  if (n.mesh == "Plane") return Meshes::Plane(n.segments);
  if (n.mesh == "Sphere") return Meshes::Sphere(n.segments);
  if (n.mesh == "Cylinder") return Meshes::Cylinder(n.segments);
  if (n.mesh == "Cone") return Meshes::Cone(n.segments);
  return Meshes::Capsule(n.segments);
}

// Makes the node and its renderer, calls the hook, builds the children, then calls the hook again.
// The first call therefore finds the node placed and drawable but still without children, and the
// second finds its whole subtree.
void BuildNode(platform::GameObject& parent, const Model::Node& n,
               const std::map<std::string, platform::MaterialPtr, std::less<>>& materials, const ModelHook& hook) {
  platform::GameObject& o = Child(parent, n.name, n.position, n.euler, n.scale);
  if (!n.material.empty()) {
    platform::MeshRenderer& r = n.skinned ? o.AddComponent<platform::SkinnedMeshRenderer>()
                                          : o.AddComponent<platform::MeshRenderer>();
    r.mesh = n.shape ? n.shape : MakeMesh(n);
    r.SetSharedMaterial(materials.find(n.material)->second);
  }
  if (hook) hook(n.name, o, false);
  for (const Model::Node& c : n.parts) BuildNode(o, c, materials, hook);
  // Switched off after the children are built but before the second hook call, which sees the node
  // in the state the file asks for.
  if (!n.active) o.SetActive(false);
  if (hook) hook(n.name, o, true);
}

}  // namespace

namespace {
// Turns whatever the loader throws into a ModelError, so callers have one type to catch. The
// object check lets them look up top-level keys directly.
Json ReadFile(std::string_view name) {
  Json j;
  try {
    j = platform::Resources::LoadJson("models/" + std::string(name));
  } catch (const std::exception& e) {
    Fail(name, e.what());
  }
  if (!j.is_object()) Fail(name, "not a JSON object");
  return j;
}
}  // namespace

// Lists what a paint map must supply, without making any material. Two materials that take "hull"
// give one entry. Malformed materials are passed over here, whereas Load throws on them; an
// unreadable file throws in both.
std::vector<std::string> Model::PaintSlots(std::string_view name) {
  const Json j = ReadFile(name);
  std::vector<std::string> slots;
  if (!j.contains("materials") || !j["materials"].is_array()) return slots;
  for (const Json& mat : j["materials"])
    if (mat.is_object() && mat.contains("paint") && mat["paint"].is_string()) {
      const std::string slot = mat["paint"].get<std::string>();
      if (std::find(slots.begin(), slots.end(), slot) == slots.end()) slots.push_back(slot);
    }
  return slots;
}

// Materials come first because ReadNode checks each drawn part's material name against them.
Model Model::Load(std::string_view name, std::string_view prefix, const ModelPaint& paint) {
  const Json j = ReadFile(name);
  Model m;
  if (j.contains("materials")) {
    if (!j["materials"].is_array()) Fail(name, "\"materials\" is not a list");
    for (const Json& mat : j["materials"]) {
      if (!mat.is_object() || !mat.contains("name") || !mat["name"].is_string())
        Fail(name, "a material without a \"name\"");
      const std::string mname = mat["name"].get<std::string>();
      const std::string at = "material \"" + mname + "\"";
      platform::Color color;
      if (mat.contains("paint")) {
        const auto slot = paint.find(mat["paint"].is_string() ? mat["paint"].get<std::string>() : "");
        if (slot == paint.end()) Fail(name, at + " takes paint " + mat["paint"].dump() + ", which the recipe does not give");
        color = slot->second;
        if (mat.contains("times")) color = color * ReadColor(name, mat["times"], at + ".times");
      } else if (mat.contains("color")) {
        color = ReadColor(name, mat["color"], at + ".color");
      } else {
        Fail(name, at + " has neither \"paint\" nor \"color\"");
      }
      platform::Shading shading = platform::Shading::Lit;
      if (mat.contains("shading")) {
        // Tested on the final colour, after "times" is applied: an alpha of 0.5 makes
        // "UnlitWhenClear" unlit, while 1 leaves it lit. The margin below 1 keeps rounding from
        // making an opaque colour count as clear.
        if (mat["shading"] == "Unlit" || (mat["shading"] == "UnlitWhenClear" && color.a < 0.999f))
          shading = platform::Shading::Unlit;
        else if (mat["shading"] != "Lit" && mat["shading"] != "UnlitWhenClear")
          Fail(name, at + " has shading " + mat["shading"].dump() +
                         "; expected \"Lit\", \"Unlit\" or \"UnlitWhenClear\"");
      }
      // The key is the plain name from the file and the prefix goes only into the material's own
      // name, so parts and Material find "Hull" whatever the prefix. A repeated name replaces the
      // earlier material.
      m.materials_[mname] =
          platform::MakeMaterial(color, shading, prefix.empty() ? mname : std::string(prefix) + " " + mname);
    }
  }
  auto parts = std::make_shared<std::vector<Node>>();
  if (!j.contains("parts") || !j["parts"].is_array()) Fail(name, "\"parts\" is missing or not a list");
  for (const Json& p : j["parts"]) parts->push_back(ReadNode(name, p, "part", m.materials_));
  m.parts_ = std::move(parts);
  m.name_ = std::string(name);
  // Without "anchors" an empty object is stored, so the pointer is set after every Load and a
  // lookup fails with its own message.
  m.anchors_ = std::make_shared<const Json>(j.contains("anchors") ? j["anchors"] : Json::object());
  return m;
}

// Needs a Model that came from Load, since a default-made one has no tree to walk.
void Model::Build(platform::GameObject& parent, const ModelHook& hook) const {
  for (const Node& n : *parts_) BuildNode(parent, n, materials_, hook);
}

platform::MaterialPtr Model::Material(std::string_view name) const {
  const auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

// Presence is tested first because ReadVec3 would quietly return zeros for a missing name.
platform::Vec3 Model::Anchor(std::string_view name) const {
  const auto it = anchors_->find(name);
  if (it == anchors_->end()) Fail(name_, "no anchor \"" + std::string(name) + "\"");
  return ReadVec3(name_, *anchors_, std::string(name).c_str(), "anchors", {});
}

float Model::AnchorNumber(std::string_view name) const {
  const auto it = anchors_->find(name);
  if (it == anchors_->end() || !it->is_number()) Fail(name_, "no anchor \"" + std::string(name) + "\" that is a number");
  return it->get<float>();
}

// An empty list passes the check and comes back as an empty vector.
std::vector<std::string> Model::AnchorNames(std::string_view name) const {
  const auto it = anchors_->find(name);
  const auto strings = [](const Json& v) {
    return v.is_array() && std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_string(); });
  };
  if (it == anchors_->end() || !strings(*it)) Fail(name_, "no anchor \"" + std::string(name) + "\" that is a list of names");
  return it->get<std::vector<std::string>>();
}

namespace {
// A node is tested before its children, and its children before its next sibling, so a match
// nested in the first part wins over a top-level one in the second. The pointer is into the tree
// and lives no longer than it does.
const Model::Node* FindNode(const std::vector<Model::Node>& nodes, std::string_view name) {
  for (const Model::Node& n : nodes) {
    if (n.name == name) return &n;
    if (const Model::Node* c = FindNode(n.parts, name)) return c;
  }
  return nullptr;
}
}  // namespace

platform::Vec3 Model::PartPosition(std::string_view name) const {
  const Node* n = FindNode(*parts_, name);
  if (!n) Fail(name_, "no part \"" + std::string(name) + "\"");
  return n->position;
}

// Reads the file and makes materials on each call, though combined shapes still come from the
// cache. For many copies, keep one Model and call Build on it.
void BuildModel(platform::GameObject& parent, std::string_view name, std::string_view prefix, const ModelPaint& paint,
                const ModelHook& hook) {
  Model::Load(name, prefix, paint).Build(parent, hook);
}

}  // namespace tarnfell
