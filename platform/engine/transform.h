#pragma once
// Position, rotation and scale of a scene object relative to its parent.
// World values are derived from the parent chain when first read after a
// change of this transform or of one above it, and kept until the next.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

namespace platform {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) { Set(localPosition_, p, kMoved); }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q) { Set(localRotation_, glm::normalize(q), kTurned); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) { Set(localScale_, s, kScaled); }
  Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { Set(localRotation_, Euler(degrees), kTurned); }

  Vec3 position() const { return World().position; }
  void SetPosition(const Vec3& world);
  Quat rotation() const { return World().rotation; }
  void SetRotation(const Quat& world);
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  // World scale, ignoring skew.
  Vec3 lossyScale() const { return World().scale; }

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  void Translate(const Vec3& delta, Space space = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void LookAt(const Vec3& worldTarget, const Vec3& worldUp = kUp);

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const;
  const Mat4& localToWorldMatrix() const { return Matrix(); }
  const Mat4& worldToLocalMatrix() const;

  Transform* parent() const { return parent_; }
  Transform& root();
  // Reparents; with worldPositionStays the world pose is kept. A parent that
  // would make a cycle, or that is being destroyed, is refused.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Transform& GetChild(size_t index) const { return *children_.at(index); }
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or nullptr.
  Transform* Find(std::string_view name) const;
  bool IsChildOf(const Transform& other) const;
  size_t GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();
  void SetSiblingIndex(size_t index);

  // Counts every change of any transform's pose or parent, in any engine.
  // Caches of world poses (the physics world) compare it to know whether
  // anything may have moved since they last looked.
  static uint64_t poseEpoch() { return poseEpoch_; }
  // Changes whenever this transform's world pose is computed anew, so that
  // a cache of it (a physics body) can tell at once that it still holds.
  uint64_t worldVersion() const {
    World();
    return version_;
  }

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();

  struct WorldPose {
    Quat rotation = Identity();
    Vec3 position{0, 0, 0};
    Vec3 scale{1, 1, 1};
  };
  // A stale transform's descendants are all stale too, so a fresh one
  // answers without looking up its chain. The matrix is worked out when
  // first asked for: most readers want only the pose.
  const WorldPose& World() const {
    if (stale_) Refresh();
    return world_;
  }
  const Mat4& Matrix() const {
    if (stale_) Refresh();
    if (matrixStale_) RefreshMatrix();
    return matrix_;
  }
  void Refresh() const;
  void RefreshMatrix() const;
  // The kept parts of the world pose (bits of kept_), and what of the local
  // pose changed, as the kept parts it spoils: a move keeps the world
  // rotation and the matrix's axes. The local axes (rotation times scale)
  // and the last LookAt's inputs are kept too.
  enum Kept : uint8_t { kPositionKept = 1, kRotationKept = 2, kAxesKept = 4, kLocalAxesKept = 8, kLookKept = 16 };
  enum Change : uint8_t {
    kMoved = kPositionKept | kLookKept,
    kTurned = kRotationKept | kAxesKept | kLocalAxesKept | kLookKept,
    kScaled = kAxesKept | kLocalAxesKept,
    kReparented = kPositionKept | kRotationKept | kAxesKept | kLocalAxesKept | kLookKept,
  };
  void Changed(Change what = kReparented);
  // Setting a value it already holds (bit for bit) leaves the kept world
  // poses as they are: rigs rewrite their still parts every frame.
  template <class T>
  void Set(T& field, const T& value, Change what) {
    if (std::memcmp(&field, &value, sizeof(T)) == 0) {
      ++poseEpoch_;
      return;
    }
    field = value;
    Changed(what);
  }
  void MarkStale();

  // Laid out in the order Refresh reads them, so that a refresh touches as
  // few cache lines as it can; the inverse, seldom asked for, comes last.
  GameObject* owner_;
  Transform* parent_ = nullptr;
  mutable bool stale_ = true;
  mutable bool matrixStale_ = true;
  mutable bool inverseStale_ = true;
  // Set when a child works out its world pose: a move of a transform none of
  // whose children were read since the last need not look at them.
  mutable bool freshChild_ = false;
  // A child carried by a parent that only moved keeps its world rotation
  // and its matrix's axes: they are worked out again only when the parent's
  // rotation (or axes) differ bit for bit from the ones they were made from,
  // or this transform turned or was scaled. A root's axes are kept while it
  // only moves. Its world position is kept while the parent's matrix (known
  // by the parent's version) and this local position stay the same.
  mutable uint8_t kept_ = 0;
  mutable uint64_t version_ = 0;
  mutable uint64_t positionFrom_ = 0;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_ = Identity();
  Vec3 localScale_{1, 1, 1};
  mutable WorldPose world_;
  mutable Quat rotationFrom_ = Identity();
  mutable Mat4 matrix_{1.0f};
  mutable Mat3 axesFrom_{1.0f};
  mutable Mat3 localAxes_{1.0f};
  std::vector<Transform*> children_;
  mutable Mat4 inverse_{1.0f};
  // A LookAt with the same target and up as the last, from the same place
  // under the same parent pose (the parent's version), turns the same way:
  // life bars and gunners look at things that often stand still.
  uint64_t lookFrom_ = 0;
  Vec3 lookTarget_{0, 0, 0};
  Vec3 lookUp_{0, 0, 0};
  static inline uint64_t versions_ = 0;
  static inline uint64_t poseEpoch_ = 0;
};

}  // namespace platform
