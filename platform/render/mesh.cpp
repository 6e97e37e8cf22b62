/*
 * Builds the procedural shapes and the Mesh objects that hold them. Each shape function clamps its
 * detail, makes a cache key from it, and on a first request fills a Builder, directly or through
 * Revolve and Disc, whose Build moves the lists into a Mesh. Tri settles the winding from the
 * vertex normals, so normals must be right before triangles are added. Later requests with the
 * same key get the same pointer.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

namespace platform {
namespace {

std::atomic<uint64_t> nextMeshId{1};
constexpr float kPi = 3.14159265358979f;

// Triangles wind so that, seen from outside in this left-handed frame
// (X right, Y up, Z forward), the corners run clockwise on screen.
struct Builder {
  std::vector<Vertex> v;
  std::vector<uint32_t> i;
  uint32_t Add(const Vec3& p, const Vec3& n, const Vec2& uv) {
    v.push_back({p, n, uv});
    return static_cast<uint32_t>(v.size() - 1);
  }
  // a, b, c, d go around the face.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Split along the a-c diagonal. The corners may go round in either direction, since Tri
    // orients each half, but must not cross over.
    Tri(a, b, c);
    Tri(a, c, d);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) {
    // Make every triangle face the way its first vertex's normal points.
    const Vec3 n = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    // In the stored order the cross product points against the normal. For Meshes::Quad, (1,0,0) x
    // (1,1,0) is (0,0,1) and the normal is (0,0,-1), so the dot product is -1 and the order stays.
    if (glm::dot(n, v[a].normal) > 0) std::swap(b, c);
    i.insert(i.end(), {a, b, c});
  }
  MeshPtr Build(std::string name) {
    // Moves the lists out, so a Builder serves for one mesh.
    return std::make_shared<Mesh>(std::move(name), std::move(v), std::move(i));
  }
};

// Rings of a surface of revolution about Y: profile points (radius, y) with
// their 2D normals (nr, ny).
struct ProfilePoint {
  float r, y, nr, ny;
};

// Sweeps the profile round the Y axis, one row of vertices per point, and joins each row to the
// next. It appends to what the builder already holds, so shapes can add caps. The segment count
// must be above zero, which the callers' clamps ensure.
void Revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
  const uint32_t base = static_cast<uint32_t>(b.v.size());
  const int rows = static_cast<int>(profile.size());
  for (int row = 0; row < rows; ++row) {
    const ProfilePoint& p = profile[static_cast<size_t>(row)];
    // One column more than there are segments: the last repeats the first one's position with u =
    // 1 instead of 0, so the texture doesn't run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(a), sn = std::sin(a);
      Vec3 n(p.nr * c, p.ny, p.nr * sn);
      if (glm::length(n) > 0) n = glm::normalize(n);
      b.Add({p.r * c, p.y, p.r * sn}, n,
            {static_cast<float>(s) / static_cast<float>(segments),
             static_cast<float>(row) / static_cast<float>(std::max(1, rows - 1))});
    }
  }
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (int row = 0; row + 1 < rows; ++row)
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = base + static_cast<uint32_t>(row) * stride + static_cast<uint32_t>(s);
      const uint32_t c = a + stride;
      // Rows at a pole give zero-area triangles, which draw nothing.
      b.Tri(a, a + 1, c + 1);
      b.Tri(a, c + 1, c);
    }
}

// Adds a flat cap as a fan round a centre vertex. Its rim has vertices of its own, because sharing
// the side's would bend the normals and lose the hard edge.
void Disc(Builder& b, float y, float r, bool up, int segments) {
  const Vec3 n(0, up ? 1.0f : -1.0f, 0);
  const uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
  const uint32_t first = static_cast<uint32_t>(b.v.size());
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    b.Add({r * std::cos(a), y, r * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int s = 0; s < segments; ++s) b.Tri(centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1);
}

// The key must name every parameter that changes the shape. Each lambda has its own type, so each
// shape gets a separate map and mutex. The build runs under the lock, so two threads can't make
// the same mesh twice; if it throws, the slot stays null and the next call tries again. Cached
// meshes are kept until the program ends.
template <class F>
MeshPtr Cached(const std::string& key, F build) {
  static std::mutex m;
  static std::map<std::string, MeshPtr> cache;
  std::lock_guard lock(m);
  auto& slot = cache[key];
  if (!slot) slot = build();
  return slot;
}

}  // namespace

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<uint32_t> indices)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)),
      id_(nextMeshId++) {
  if (!vertices_.empty()) {
    // Starting from the first vertex rather than zero keeps the origin out of the bounds: a mesh
    // spanning x = 2 to 3 isn't stretched to 0 to 3. With no vertices both bounds stay at zero.
    min_ = max_ = vertices_.front().position;
    for (const Vertex& v : vertices_) {
      min_ = glm::min(min_, v.position);
      max_ = glm::max(max_, v.position);
    }
  }
}

namespace Meshes {

MeshPtr Box() {
  return Cached("box", [] {
    Builder b;
    const Vec3 axes[3] = {kRight, kUp, kForward};
    for (int a = 0; a < 3; ++a)
      for (float sign : {1.0f, -1.0f}) {
        const Vec3 n = axes[a] * sign;
        // The other two axes span the face: for a = 0 (right) they are up and forward. Each face
        // adds four corners of its own, 24 in all, because a shared corner could hold only one
        // normal.
        const Vec3 u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
        const Vec3 c = n * 0.5f;
        const uint32_t i0 = b.Add(c - u * 0.5f - w * 0.5f, n, {0, 0});
        const uint32_t i1 = b.Add(c + u * 0.5f - w * 0.5f, n, {1, 0});
        const uint32_t i2 = b.Add(c + u * 0.5f + w * 0.5f, n, {1, 1});
        const uint32_t i3 = b.Add(c - u * 0.5f + w * 0.5f, n, {0, 1});
        b.Quad(i0, i1, i2, i3);
      }
    return b.Build("Box");
  });
}

MeshPtr Sphere(int segments) {
  // Clamped before the key is made, so Sphere(1) and Sphere(4) share one mesh.
  segments = std::max(4, segments);
  return Cached("sphere" + std::to_string(segments), [segments] {
    Builder b;
    std::vector<ProfilePoint> profile;
    // Half as many rings as segments keeps the steps even, as latitude covers half a turn: 16
    // segments give 8 rings of 22.5 degrees, 9 rows of 17 vertices.
    const int rings = segments / 2;
    for (int r = 0; r <= rings; ++r) {
      const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the bottom
      const float y = -std::cos(phi), rad = std::sin(phi);
      profile.push_back({0.5f * rad, 0.5f * y, rad, y});
    }
    Revolve(b, profile, segments);
    return b.Build("Sphere");
  });
}

MeshPtr Cylinder(int segments) {
  segments = std::max(3, segments);
  return Cached("cylinder" + std::to_string(segments), [segments] {
    Builder b;
    // Two rows with purely sideways normals make the wall; the discs close it.
    Revolve(b, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, segments);
    Disc(b, 0.5f, 0.5f, true, segments);
    Disc(b, -0.5f, 0.5f, false, segments);
    return b.Build("Cylinder");
  });
}

MeshPtr Cone(int segments) {
  segments = std::max(3, segments);
  return Cached("cone" + std::to_string(segments), [segments] {
    Builder b;
    // Side normals lean up by the slope (radius 0.5 over height 1).
    const Vec2 n = glm::normalize(Vec2(1.0f, 0.5f));
    // The apex row has radius 0 but still one vertex per column, so each side keeps its own normal
    // up to the tip.
    Revolve(b, {{0.5f, -0.5f, n.x, n.y}, {0.0f, 0.5f, n.x, n.y}}, segments);
    Disc(b, -0.5f, 0.5f, false, segments);
    return b.Build("Cone");
  });
}

MeshPtr Capsule(int segments) {
  segments = std::max(4, segments);
  return Cached("capsule" + std::to_string(segments), [segments] {
    Builder b;
    std::vector<ProfilePoint> profile;
    // Rows per hemisphere: 16 segments give 4 steps of 22.5 degrees.
    const int half = std::max(2, segments / 4);
    for (int r = 0; r <= half; ++r) {  // bottom hemisphere
      const float phi = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(half);
      profile.push_back({0.5f * std::sin(phi), -0.5f - 0.5f * std::cos(phi), std::sin(phi), -std::cos(phi)});
    }
    // This starts at the equator again, at y = 0.5 where the bottom half ended at y = -0.5. Both
    // rows have radius 0.5, so Revolve's strip between them is the straight wall.
    for (int r = 0; r <= half; ++r) {  // top hemisphere
      const float phi = 0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / static_cast<float>(half);
      profile.push_back({0.5f * std::sin(phi), 0.5f - 0.5f * std::cos(phi), std::sin(phi), -std::cos(phi)});
    }
    Revolve(b, profile, segments);
    return b.Build("Capsule");
  });
}

MeshPtr Plane(int subdivisions) {
  subdivisions = std::max(1, subdivisions);
  return Cached("plane" + std::to_string(subdivisions), [subdivisions] {
    Builder b;
    const int n = subdivisions;
    // n + 1 vertices a side, from -5 to 5: 2 subdivisions give 9 vertices and 8 triangles.
    for (int z = 0; z <= n; ++z)
      for (int x = 0; x <= n; ++x) {
        const float u = static_cast<float>(x) / static_cast<float>(n);
        const float w = static_cast<float>(z) / static_cast<float>(n);
        b.Add({(u - 0.5f) * 10, 0, (w - 0.5f) * 10}, kUp, {u, w});
      }
    const uint32_t stride = static_cast<uint32_t>(n + 1);
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x) {
        const uint32_t a = static_cast<uint32_t>(z) * stride + static_cast<uint32_t>(x);
        b.Quad(a, a + 1, a + 1 + stride, a + stride);
      }
    return b.Build("Plane");
  });
}

MeshPtr Quad() {
  return Cached("quad", [] {
    Builder b;
    const Vec3 n(0, 0, -1);
    const uint32_t a = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    const uint32_t c = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    const uint32_t d = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    const uint32_t e = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Quad(a, c, d, e);
    return b.Build("Quad");
  });
}

}  // namespace Meshes
}  // namespace platform
