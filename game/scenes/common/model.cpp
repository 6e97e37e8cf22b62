#include "game/scenes/common/model.h"

#include <nlohmann/json.hpp>

#include "game/scenes/common/scene_parts.h"
#include "platform/render/mesh.h"
#include "platform/resources/resources.h"

namespace tarnfell {

struct Model::Node {
  std::string name, mesh, material;
  int segments = 16;
  platform::Vec3 position{0, 0, 0}, euler{0, 0, 0}, scale{1, 1, 1};
  std::vector<Node> parts;
};

namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(std::string_view model, const std::string& what) {
  throw ModelError("model \"models/" + std::string(model) + "\": " + what);
}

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
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) Fail(model, where + " is not 3 or 4 numbers: " + v.dump());
    c[i] = v[i].get<float>();
  }
  return {c[0], c[1], c[2], c[3]};
}

const std::vector<std::string_view> kMeshes = {"Box", "Quad", "Plane", "Sphere", "Cylinder", "Cone", "Capsule"};

Model::Node ReadNode(std::string_view model, const Json& j, const std::string& where,
                     const std::map<std::string, platform::MaterialPtr, std::less<>>& materials) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
    Fail(model, where + " is not a part with a \"name\"");
  Model::Node n;
  n.name = j["name"].get<std::string>();
  const std::string at = where + " \"" + n.name + "\"";
  if (j.contains("mesh")) {
    n.mesh = j["mesh"].is_string() ? j["mesh"].get<std::string>() : "";
    if (std::find(kMeshes.begin(), kMeshes.end(), n.mesh) == kMeshes.end())
      Fail(model, at + " has mesh " + j["mesh"].dump() + "; known meshes: Box, Quad, Plane, Sphere, Cylinder, Cone, Capsule");
    if (!j.contains("material") || !j["material"].is_string() || !materials.count(j["material"].get<std::string>()))
      Fail(model, at + " names no material of the model");
    n.material = j["material"].get<std::string>();
    if (j.contains("segments")) {
      if (!j["segments"].is_number_integer() || j["segments"].get<int>() < 3 || j["segments"].get<int>() > 256)
        Fail(model, at + ".segments is not a whole number from 3 to 256");
      n.segments = j["segments"].get<int>();
    }
  }
  n.position = ReadVec3(model, j, "position", at, n.position);
  n.euler = ReadVec3(model, j, "euler", at, n.euler);
  n.scale = ReadVec3(model, j, "scale", at, n.scale);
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
  if (n.mesh == "Plane") return Meshes::Plane();
  if (n.mesh == "Sphere") return Meshes::Sphere(n.segments);
  if (n.mesh == "Cylinder") return Meshes::Cylinder(n.segments);
  if (n.mesh == "Cone") return Meshes::Cone(n.segments);
  return Meshes::Capsule(n.segments);
}

void BuildNode(platform::GameObject& parent, const Model::Node& n,
               const std::map<std::string, platform::MaterialPtr, std::less<>>& materials, const ModelHook& hook) {
  platform::GameObject& o = n.mesh.empty()
                                ? Child(parent, n.name, n.position, n.euler, n.scale)
                                : Part(parent, n.name, MakeMesh(n), materials.find(n.material)->second, n.position,
                                       n.scale, n.euler);
  if (hook) hook(n.name, o, false);
  for (const Model::Node& c : n.parts) BuildNode(o, c, materials, hook);
  if (hook) hook(n.name, o, true);
}

}  // namespace

Model Model::Load(std::string_view name, std::string_view prefix, const ModelPaint& paint) {
  Json j;
  try {
    j = platform::Resources::LoadJson("models/" + std::string(name));
  } catch (const std::exception& e) {
    Fail(name, e.what());
  }
  if (!j.is_object()) Fail(name, "not a JSON object");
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
        if (mat["shading"] == "Unlit")
          shading = platform::Shading::Unlit;
        else if (mat["shading"] != "Lit")
          Fail(name, at + " has shading " + mat["shading"].dump() + "; expected \"Lit\" or \"Unlit\"");
      }
      m.materials_[mname] =
          platform::MakeMaterial(color, shading, prefix.empty() ? mname : std::string(prefix) + " " + mname);
    }
  }
  auto parts = std::make_shared<std::vector<Node>>();
  if (!j.contains("parts") || !j["parts"].is_array()) Fail(name, "\"parts\" is missing or not a list");
  for (const Json& p : j["parts"]) parts->push_back(ReadNode(name, p, "part", m.materials_));
  m.parts_ = std::move(parts);
  m.name_ = std::string(name);
  m.anchors_ = std::make_shared<const Json>(j.contains("anchors") ? j["anchors"] : Json::object());
  return m;
}

void Model::Build(platform::GameObject& parent, const ModelHook& hook) const {
  for (const Node& n : *parts_) BuildNode(parent, n, materials_, hook);
}

platform::MaterialPtr Model::Material(std::string_view name) const {
  const auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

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

namespace {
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

void BuildModel(platform::GameObject& parent, std::string_view name, std::string_view prefix, const ModelPaint& paint,
                const ModelHook& hook) {
  Model::Load(name, prefix, paint).Build(parent, hook);
}

}  // namespace tarnfell
