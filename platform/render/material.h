#pragma once
// How a surface is shaded. Materials are shared by pointer; a renderer's
// `material()` gives it a copy of its own (see MeshRenderer).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/math/color.h"

namespace platform {

enum class Shading {
  Lit,      // directional light + ambient + fog
  Unlit,    // flat colour + fog
  Sky,      // a vertical gradient from `secondaryColor` (horizon) to `color` (zenith)
};

class Material {
 public:
  explicit Material(Color color = Color::White(), Shading shading = Shading::Lit,
                    std::string name = "Material");
  // A copy with a new id, named after the original.
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  Color color;
  // Sky: the horizon colour. Lit: unused.
  Color secondaryColor{1, 1, 1, 1};
  Shading shading;
  std::string name;

  // Drawn after opaque objects, blended by colour alpha.
  bool transparent() const { return color.a < 0.999f; }
  uint64_t id() const { return id_; }

 private:
  uint64_t id_;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(Color color, Shading shading = Shading::Lit,
                                std::string name = "Material") {
  return std::make_shared<Material>(color, shading, std::move(name));
}

}  // namespace platform
