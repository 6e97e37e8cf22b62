/*
 * Keeps a tree of transforms whose world poses and matrices are worked out on demand from local
 * values. A change marks the transform and its refreshed descendants stale; a later read refreshes
 * from the parent down. Parts whose inputs are unchanged are reused, tracked by the kept_ bits,
 * copies of the parent's values and version numbers. World-space setters first convert into the
 * parent's space, and reparenting uses them to hold the world pose.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/game_object.h"

namespace platform {

namespace {

// Translation x rotation x scale, written out for the affine case.
Mat4 Affine(const Vec3& p, const Quat& q, const Vec3& s) {
  const glm::mat3 r = glm::mat3_cast(q);
  Mat4 m;
  m[0] = Vec4(r[0] * s.x, 0.0f);
  m[1] = Vec4(r[1] * s.y, 0.0f);
  m[2] = Vec4(r[2] * s.z, 0.0f);
  m[3] = Vec4(p, 1.0f);
  return m;
}

// Compares bits, so 0.0 and -0.0 differ; such a mismatch costs only a recompute, while a match
// guarantees identical inputs.
template <class T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

Mat3 Axes(const Mat4& m) { return Mat3(Vec3(m[0]), Vec3(m[1]), Vec3(m[2])); }

}  // namespace

void Transform::Refresh() const {
  if (parent_) {
    // Must come before the reads of the parent's world_ and version_, which rely on it being up to
    // date.
    const Mat4& up = parent_->Matrix();
    const WorldPose& above = parent_->world_;
    // Depends on the parent's rotation alone, so a parent that merely moved leaves this kept.
    if (!(kept_ & kRotationKept) || !Same(above.rotation, rotationFrom_)) {
      world_.rotation = glm::normalize(above.rotation * localRotation_);
      rotationFrom_ = above.rotation;
      kept_ |= kRotationKept;
    }
    // Position depends on the parent's whole matrix, hence the version check.
    if (!(kept_ & kPositionKept) || parent_->version_ != positionFrom_) {
      world_.position = Vec3(up * Vec4(localPosition_, 1.0f));
      positionFrom_ = parent_->version_;
      kept_ |= kPositionKept;
    }
    // Multiplied per axis, ignoring rotation: 2 above and 3 here give 6.
    world_.scale = above.scale * localScale_;
    // Tells the parent that its next MarkStale has to visit the children.
    parent_->freshChild_ = true;
  } else {
    world_.rotation = localRotation_;
    world_.position = localPosition_;
    world_.scale = localScale_;
  }
  stale_ = false;
  matrixStale_ = true;
  inverseStale_ = true;
  version_ = ++versions_;
}

// The parent's matrix times the local one, written out for the affine case:
// the same sums in the same order as the general 4x4 product, without its
// terms that are always zero.
void Transform::RefreshMatrix() const {
  if (!parent_) {
    if (kept_ & kAxesKept) {
      matrix_[3] = Vec4(localPosition_, 1.0f);
    } else {
      matrix_ = Affine(localPosition_, localRotation_, localScale_);
      kept_ |= kAxesKept;
    }
    matrixStale_ = false;
    return;
  }
  const Mat4& up = parent_->Matrix();
  const Vec3 a(up[0]), b(up[1]), c(up[2]);
  const Mat3 axes = Axes(up);
  // If the parent only moved, its axes match bit for bit and this product is skipped; the
  // translation below is redone regardless.
  if (!(kept_ & kAxesKept) || !Same(axes, axesFrom_)) {
    // Local axes don't involve the parent, so they outlast its turns.
    if (!(kept_ & kLocalAxesKept)) {
      const Mat4 local = Affine(localPosition_, localRotation_, localScale_);
      localAxes_ = Axes(local);
      kept_ |= kLocalAxesKept;
    }
    const Mat3& l = localAxes_;
    for (int i = 0; i < 3; ++i) matrix_[i] = Vec4(a * l[i].x + b * l[i].y + c * l[i].z, 0.0f);
    axesFrom_ = axes;
    kept_ |= kAxesKept;
  }
  const Vec3& p = localPosition_;
  // With a = (2,0,0), p = (3,0,0) and the parent at (1,0,0), x is 2 * 3 + 1 = 7.
  matrix_[3] = Vec4(a * p.x + b * p.y + c * p.z + Vec3(up[3]), 1.0f);
  matrixStale_ = false;
}

const Mat4& Transform::worldToLocalMatrix() const {
  const Mat4& m = Matrix();
  if (inverseStale_) {
    inverse_ = glm::inverse(m);
    inverseStale_ = false;
  }
  return inverse_;
}

void Transform::Changed(Change what) {
  ++poseEpoch_;
  // The bits in `what` name the kept parts this change spoils.
  kept_ &= static_cast<uint8_t>(~what);
  if (!stale_) MarkStale();
}

// Everything below a stale transform is stale too. A clear freshChild_ means no child has
// refreshed since the last marking, so repeated changes without a read don't walk the subtree
// again.
void Transform::MarkStale() {
  stale_ = true;
  if (!freshChild_) return;
  freshChild_ = false;
  for (Transform* c : children_)
    if (!c->stale_) c->MarkStale();
}

void Transform::SetPosition(const Vec3& world) {
  // For an unturned parent at x = 5 with scale 2, world x = 9 becomes local (9 - 5) / 2 = 2.
  Set(localPosition_, parent_ ? parent_->InverseTransformPoint(world) : world, kMoved);
}

void Transform::SetRotation(const Quat& world) {
  Set(localRotation_,
      parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world), kTurned);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::Translate(const Vec3& delta, Space space) {
  if (space == Space::World) {
    SetPosition(position() + delta);
  } else {
    // The delta is turned but not scaled, so its length stays in world units.
    SetPosition(position() + rotation() * delta);
  }
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
  const Quat r = Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * r);
  } else {
    SetRotation(r * rotation());
  }
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  const uint64_t from = parent_ ? parent_->worldVersion() : 0;
  if ((kept_ & kLookKept) && from == lookFrom_ && Same(worldTarget, lookTarget_) && Same(worldUp, lookUp_)) {
    ++poseEpoch_;  // as setting the rotation it already holds would
    return;
  }
  // The turn spoils the rest of the world pose, so a stale transform works
  // out its position alone (as Refresh would) and stays stale.
  Vec3 at;
  if (!stale_) {
    at = world_.position;
  } else if (parent_) {
    at = Vec3(parent_->Matrix() * Vec4(localPosition_, 1.0f));
  } else {
    at = localPosition_;
  }
  const Vec3 dir = worldTarget - at;
  // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
  if (glm::dot(dir, dir) > 1e-12f) SetRotation(LookRotation(dir, worldUp));
  lookFrom_ = from;
  lookTarget_ = worldTarget;
  lookUp_ = worldUp;
  // Set after the turn, since changing the rotation can clear kept bits.
  kept_ |= kLookKept;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

// Undoes rotation only, so the vector keeps its length whatever the scale.
Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
  return glm::inverse(rotation()) * world;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// Local values stay as they are, so the world pose may jump; SetParent restores it when asked.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  Changed();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsChildOf(*this))) return;  // no cycles
  if (parent && (parent->owner_->destroyed_ || parent->owner_->destroying_)) return;
  // Read before detaching, while the old parent still defines the world pose.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // World scale 6 under a parent scale of 2 becomes 3; an axis where the parent's scale is 0
    // takes the world scale undivided.
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
  }
  // Needed even after the setters above, because localScale_ and parent_ were written directly.
  Changed();
  owner_->OnParentChanged();
}

// Searches direct children only, in sibling order; the first match wins.
Transform* Transform::Find(std::string_view name) const {
  for (Transform* c : children_)
    if (c->owner_->name() == name) return c;
  return nullptr;
}

// Starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The index applies after removal and is clamped: moving A to 1 in A, B, C gives B, A, C.
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.size())), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(SIZE_MAX); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace platform
