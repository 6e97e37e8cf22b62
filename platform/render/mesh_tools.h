#pragma once
// Meshes made from other meshes: several shapes placed into one (a model
// part drawn with one material), and a mesh turned inside out (for outline
// shells).

#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/mesh.h"

namespace platform {

// One shape placed in the combined mesh's space: scaled, then turned by the
// Euler angles (degrees, as Transform applies them), then moved.
struct MeshPart {
  MeshPtr mesh;
  Vec3 position{0, 0, 0};
  Vec3 euler{0, 0, 0};
  Vec3 scale{1, 1, 1};
};

namespace Meshes {
// Every part's triangles in one mesh. A mirrored part (an odd number of
// negative scales) keeps its outside facing out. Parts without a mesh are
// skipped.
MeshPtr Combine(std::string name, const std::vector<MeshPart>& parts);
// The same surface facing inward: triangles reversed, normals negated. The
// result is shared while it is in use.
MeshPtr InsideOut(const MeshPtr& mesh);
}  // namespace Meshes

}  // namespace platform
