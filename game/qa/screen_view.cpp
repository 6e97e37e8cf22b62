#include "game/qa/screen_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/enemies/enemy_ai.h"
#include "platform/math/functions.h"
#include "platform/render/mesh_renderer.h"

namespace tarnfell::qa {
namespace {

using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

// Four floats abreast, one per corner of a box's near or far face: each lane
// does the same IEEE operations as the scalar sums would.
typedef float V4 __attribute__((vector_size(16)));
typedef int Mask4 __attribute__((vector_size(16)));

// Row r of vp times the points (x, y, z, 1), summed as Mat4 * Vec4 sums it.
inline V4 Row(const platform::Mat4& vp, int r, const V4& x, const V4& y, const V4& z) {
  return (vp[0][r] * x + vp[1][r] * y) + (vp[2][r] * z + vp[3][r]);
}

bool Any(const Mask4& m) { return (m[0] | m[1]) | (m[2] | m[3]); }

// A running glm::min / glm::max, lane by lane: a NaN lane is passed over.
inline void Least(V4& acc, const V4& v) { acc = v < acc ? v : acc; }
inline void Greatest(V4& acc, const V4& v) { acc = acc < v ? v : acc; }
float Least(const V4& v) { return std::min(std::min(v[0], v[1]), std::min(v[2], v[3])); }
float Greatest(const V4& v) { return std::max(std::max(v[0], v[1]), std::max(v[2], v[3])); }

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The union of the renderers' bounds below `root`, in root's own space.
void ModelBounds(const platform::GameObject& root, Vec3& lo, Vec3& hi) {
  lo = Vec3(std::numeric_limits<float>::max());
  hi = -lo;
  const platform::Mat4 toRoot = root.transform().worldToLocalMatrix();
  for (const platform::MeshRenderer* r : root.GetComponentsInChildren<platform::MeshRenderer>()) {
    if (!r->mesh) continue;
    const Vec3 a = r->mesh->boundsMin(), b = r->mesh->boundsMax();
    const platform::Mat4 m = toRoot * r->transform().localToWorldMatrix();
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z);
      const Vec3 p = Vec3(m * Vec4(corner, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  if (lo.x > hi.x) lo = hi = Vec3(0);  // no model: a point
}

}  // namespace

bool Shootable(const platform::GameObject& object) {
  // Most objects looked at are pooled copies put away: the flag is cheaper
  // than the look through the components.
  if (!object.activeInHierarchy()) return false;
  const auto* enemy = object.GetComponent<EnemyAI>();
  return enemy && enemy->isAlive;
}

bool ShootableKind(const platform::GameObject& object, TargetKind& kind) {
  if (!Shootable(object)) return false;
  // Templates are named for what they are.
  const std::string& name = object.name();
  if (name.rfind("Missile", 0) == 0) {
    kind = TargetKind::Missile;
  } else if (EndsWith(name, "PowerUp") || EndsWith(name, "PowerUp(Clone)")) {
    kind = TargetKind::PowerUp;
  } else {
    kind = TargetKind::Enemy;
  }
  return true;
}

Projection::Projection(const platform::Camera& camera) {
  viewProjection_ = camera.projectionMatrix() * camera.worldToCameraMatrix();
  size_ = Vec2(static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight()));
  focal_ = size_.y * 0.5f / platform::Tan(glm::radians(camera.fieldOfView) * 0.5f);
  position_ = camera.transform().position();
  forward_ = camera.transform().forward();
}

Vec3 Projection::Project(const Vec3& world) const {
  const Vec4 clip = viewProjection_ * Vec4(world, 1.0f);
  // The projection keeps the depth in front of the camera in w.
  if (std::abs(clip.w) < 1e-6f) return {size_.x * 0.5f, size_.y * 0.5f, 0};
  return {(clip.x / clip.w + 1) * 0.5f * size_.x, (clip.y / clip.w + 1) * 0.5f * size_.y, clip.w};
}

Vec2 Projection::AngleFromCentre(const Vec2& screen) const {
  const Vec2 d = screen - centre();
  return {glm::degrees(platform::Atan(d.x / focal_)), glm::degrees(platform::Atan(d.y / focal_))};
}

void ScreenView::Search(const platform::Engine& engine, bool everything) {
  rocks_.erase(std::remove_if(rocks_.begin(), rocks_.end(), [](const Known& k) { return !k.object; }), rocks_.end());
  if (rocks_.empty())
    for (platform::GameObject* rock : engine.FindGameObjectsWithTag("Rock")) {
      Known k{rock, nullptr, rock->instanceId(), TargetKind::Enemy, {}, {}};
      ModelBounds(*rock, k.localMin, k.localMax);
      rocks_.push_back(k);
    }
  // Only an object made with an enemy part can ever be shootable: the new
  // ones are looked through once, and a look at everything goes through
  // those alone, in the order they were made.
  for (platform::GameObject* o : engine.ObjectsCreatedAfter(newestSeen_)) {
    newestSeen_ = std::max(newestSeen_, o->instanceId());
    if (o->GetComponent<EnemyAI>()) candidates_.emplace_back(o);
    if (!everything) Notice(*o);
  }
  if (!everything) return;
  size_t kept = 0;
  for (platform::Handle<platform::GameObject>& c : candidates_) {
    platform::GameObject* o = c.get();
    if (!o) continue;  // gone for good
    Notice(*o);
    if (&candidates_[kept] != &c) candidates_[kept] = std::move(c);
    ++kept;
  }
  candidates_.resize(kept);
}

void ScreenView::Notice(platform::GameObject& o) {
  const uint64_t key = o.instanceId();
  TargetKind kind;
  if (!ShootableKind(o, kind)) return;
  if (std::any_of(known_.begin(), known_.end(), [key](const Known& k) { return k.key == key; })) return;
  Known k{&o, o.GetComponent<EnemyAI>(), key, kind, {}, {}};
  ModelBounds(o, k.localMin, k.localMax);
  known_.push_back(k);
}

// Where the processor has AVX its three-operand forms save the copies
// (without fused multiply-adds: the sums stay as they are).
#if defined(__x86_64__)
#define TF_AVX_CLONES __attribute__((target_clones("avx", "default")))
#else
#define TF_AVX_CLONES
#endif
TF_AVX_CLONES bool ScreenView::Box(const Known& k, const Projection& view,
                                                                      float nearClip, platform::Rect& box,
                                                                      float& depth) {
  const platform::GameObject* o = k.object.get();
  if (!o) return false;
  const platform::Mat4& m = o->transform().localToWorldMatrix();
  const platform::Mat4& vp = view.viewProjection();
  const Vec2 size = view.size();
  // The corners' world points, each summed as m * (corner, 1) sums it:
  // ((m0 * x + m1 * y) + (m2 * z + m3)). Corner i takes the high value on the
  // axes whose bit is set in i: lane i & 3 of the near (low z) or far half.
  // Each axis takes two values, so the products and inner sums are shared.
  const V4 lx{k.localMin.x, k.localMax.x, k.localMin.x, k.localMax.x};
  const V4 ly{k.localMin.y, k.localMin.y, k.localMax.y, k.localMax.y};
  const V4 xy[3] = {m[0][0] * lx + m[1][0] * ly, m[0][1] * lx + m[1][1] * ly, m[0][2] * lx + m[1][2] * ly};
  constexpr float kMax = std::numeric_limits<float>::max();
  V4 least = kMax - V4{}, loX = least, loY = least, hiX = -least, hiY = -least;
  Mask4 behind{};
  for (const float z : {k.localMin.z, k.localMax.z}) {
    const V4 px = xy[0] + (m[2][0] * z + m[3][0]);
    const V4 py = xy[1] + (m[2][1] * z + m[3][1]);
    const V4 pz = xy[2] + (m[2][2] * z + m[3][2]);
    // Only the rows Project reads are summed, in its order. A corner in the
    // camera's plane has no depth; only a near plane at or behind the camera
    // lets it through, drawn at the centre.
    const V4 w = Row(vp, 3, px, py, pz);
    const Mask4 flat = w < 1e-6f && w > -1e-6f;
    const V4 d = flat ? V4{} : w;
    behind |= d <= nearClip;
    const V4 sx = flat ? size.x * 0.5f - V4{} : (Row(vp, 0, px, py, pz) / w + 1) * 0.5f * size.x;
    const V4 sy = flat ? size.y * 0.5f - V4{} : (Row(vp, 1, px, py, pz) / w + 1) * 0.5f * size.y;
    Least(least, d);
    Least(loX, sx);
    Least(loY, sy);
    Greatest(hiX, sx);
    Greatest(hiY, sy);
  }
  if (Any(behind)) return false;
  depth = Least(least);
  const Vec2 lo(Least(loX), Least(loY)), hi(Greatest(hiX), Greatest(hiY));
  box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}

void ScreenView::Look(const platform::Engine& engine, const platform::Camera& camera, const Projection& view,
                      std::vector<Sighting>& out) {
  out.clear();
  const uint64_t frame = engine.frameCount();
  if (!searched_ || frame >= lastSearch_ + static_cast<uint64_t>(searchEvery_)) {
    const bool everything = !searched_ || frame >= lastFullSearch_ + 30;
    Search(engine, everything);
    if (everything) lastFullSearch_ = frame;
    searched_ = true;
    lastSearch_ = frame;
  }
  // Rocks as drawn: a cone fills about the middle of its box.
  covers_.clear();
  for (const Known& rock : rocks_) {
    Cover c;
    if (!Box(rock, view, camera.nearClipPlane, c.box, c.depth)) continue;
    c.box = {c.box.x + c.box.width * 0.2f, c.box.y, c.box.width * 0.6f, c.box.height * 0.8f};
    covers_.push_back(c);
  }
  size_t kept = 0;
  for (Known& seen : known_) {
    // As Shootable tells, from the enemy part found when it was first seen.
    const platform::GameObject* o = seen.object.get();
    const EnemyAI* enemy = seen.enemy.get();
    if (!o || !enemy || !enemy->isAlive || !o->activeInHierarchy()) continue;  // gone or dead: forgotten
    Known& k = known_[kept++];
    if (&k != &seen) k = std::move(seen);
    Sighting s;
    if (!Box(k, view, camera.nearClipPlane, s.box, s.distance) || s.distance > camera.farClipPlane) continue;
    s.key = k.key;
    s.kind = k.kind;
    s.centre = s.box.center();
    s.onScreen = s.box.x + s.box.width >= 0 && s.box.y + s.box.height >= 0 && s.box.x <= view.size().x &&
                 s.box.y <= view.size().y;
    s.hidden = std::any_of(covers_.begin(), covers_.end(),
                           [&](const Cover& c) { return c.depth < s.distance && c.box.Contains(s.centre); });
    out.push_back(std::move(s));
  }
  known_.resize(kept);
}

}  // namespace tarnfell::qa
