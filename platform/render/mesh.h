#pragma once
// Triangle meshes, and the procedural shapes the game builds its boats,
// aircraft, missiles, rocks, sea and vehicle from.
//
// Shapes are centred on the origin, Y up:
//   Box       1 x 1 x 1
//   Sphere    diameter 1
//   Cylinder  diameter 1, height 1 (axis Y)
//   Cone      base diameter 1 at y = -0.5, apex at y = +0.5
//   Capsule   diameter 1, height 2 (axis Y)
//   Plane     10 x 10 in XZ, facing +Y
// Each call returns the one shared mesh of that shape and detail; meshes
// are immutable once built, so sharing them is safe.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace platform {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

class Mesh {
 public:
  Mesh(std::string name, std::vector<Vertex> vertices, std::vector<uint32_t> indices);

  const std::string& name() const { return name_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  // Triangles, counter-clockwise on screen when seen from outside.
  const std::vector<uint32_t>& indices() const { return indices_; }
  size_t triangleCount() const { return indices_.size() / 3; }
  // Distinct for every mesh made in this run.
  uint64_t id() const { return id_; }
  Vec3 boundsMin() const { return min_; }
  Vec3 boundsMax() const { return max_; }

 private:
  std::string name_;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  uint64_t id_;
  Vec3 min_{0, 0, 0}, max_{0, 0, 0};
};

using MeshPtr = std::shared_ptr<const Mesh>;

namespace Meshes {
MeshPtr Box();
MeshPtr Sphere(int segments = 16);
MeshPtr Cylinder(int segments = 16);
MeshPtr Cone(int segments = 16);
MeshPtr Capsule(int segments = 16);
MeshPtr Plane(int subdivisions = 1);
// A quad of 1 x 1 in XY facing -Z (toward a camera looking along +Z).
MeshPtr Quad();
}  // namespace Meshes

}  // namespace platform
