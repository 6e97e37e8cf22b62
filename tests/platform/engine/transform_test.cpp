// The transform hierarchy: local and world pose, reparenting, and the one
// axis convention (X right, Y up, Z forward).

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "platform/engine/engine.h"
#include "tests/common/engine_fixture.h"

namespace tests {
namespace {

using platform::Engine;
using platform::Euler;
using platform::GameObject;
using platform::Quat;
using platform::Vec3;

// Builds small hierarchies in a fresh Engine for each test and checks poses against hand-worked
// vectors, a matrix product of the local poses, or a second chain rebuilt from the same local
// values. The later tests run a table of named changes in order on one shared hierarchy, so an
// entry starts from the pose the one before it left and cannot be moved or dropped freely. They
// read or turn the transforms before a change, so that anything kept from earlier is already in
// place when the change comes. Vectors are compared per component with an absolute tolerance.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, DirectionsFollowTheConvention) {
  Engine engine;
  GameObject& o = engine.CreateObject("o");
  ExpectNear(o.transform().forward(), {0, 0, 1});
  ExpectNear(o.transform().right(), {1, 0, 0});
  ExpectNear(o.transform().up(), {0, 1, 0});
  // A yaw of 90 degrees carries +Z onto +X and +X onto -Z, which fixes the sign of positive yaw.
  o.transform().SetEulerAngles({0, 90, 0});
  ExpectNear(o.transform().forward(), {1, 0, 0});
  ExpectNear(o.transform().right(), {0, 0, -1});
}

TEST(Transform, ChildPoseComposesWithItsParent) {
  Engine engine;
  GameObject& parent = engine.CreateObject("p");
  GameObject& child = engine.CreateObject("c");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  // The false keeps the child's local pose, still identity here, so the 90 degrees and the scale
  // of 2 read below come from the parent alone.
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalPosition({0, 0, 1});
  // Scale, then turn, then move: local (0, 0, 1) doubles to (0, 0, 2), the yaw takes it to (2, 0,
  // 0), and the parent's position makes it (12, 0, 0).
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(child.transform().eulerAngles(), {0, 90, 0});
  ExpectNear(child.transform().lossyScale(), {2, 2, 2});
  // The way back: the world offset from the parent is (0, 4, 0), the yaw leaves Y alone, and
  // dividing by the scale of 2 gives a local (0, 2, 0).
  child.transform().SetPosition({10, 4, 0});
  ExpectNear(child.transform().localPosition(), {0, 2, 0});
  // The round trip must return the point only if both directions apply the same position, turn and
  // scale in opposite order.
  ExpectNear(parent.transform().InverseTransformPoint(parent.transform().TransformPoint({1, 2, 3})),
             {1, 2, 3});
}

TEST(Transform, ReparentingKeepsTheWorldPoseWhenAsked) {
  Engine engine;
  GameObject& parent = engine.CreateObject("p");
  GameObject& child = engine.CreateObject("c");
  parent.transform().SetPosition({5, 0, 0});
  parent.transform().SetEulerAngles({0, 45, 0});
  child.transform().SetPosition({1, 2, 3});
  // Without a second argument the world pose is kept, so the local pose has to be worked out anew
  // against the moved and turned parent.
  child.transform().SetParent(&parent.transform());
  ExpectNear(child.transform().position(), {1, 2, 3});
  child.transform().SetParent(nullptr, false);
  EXPECT_EQ(child.transform().parent(), nullptr);
}

TEST(Transform, CyclesAndDyingParentsAreRefused) {
  Engine engine;
  GameObject& a = engine.CreateObject("a");
  GameObject& b = engine.CreateObject("b");
  b.transform().SetParent(&a.transform());
  // b already hangs under a, so this would close a loop, and any walk up the parents would never
  // end. The call is ignored and a stays a root.
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  // The shortest loop, a transform under itself, is refused in the same way.
  a.transform().SetParent(&a.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  GameObject& c = engine.CreateObject("c");
  engine.DestroyImmediate(a);
  // The destroyed object is still offered as a parent; the refusal shows in c staying a root.
  c.transform().SetParent(&a.transform());
  EXPECT_EQ(c.transform().parent(), nullptr);
}

TEST(Transform, SiblingsAndLookups) {
  Engine engine;
  GameObject& p = engine.CreateObject("p");
  GameObject& a = engine.CreateObject("a");
  GameObject& b = engine.CreateObject("b");
  a.transform().SetParent(&p.transform());
  b.transform().SetParent(&p.transform());
  EXPECT_EQ(p.transform().Find("b"), &b.transform());
  EXPECT_EQ(p.transform().Find("z"), nullptr);
  // Putting b first shifts a from index 0 to 1; the order of the children follows this call, not
  // the order of parenting.
  b.transform().SetAsFirstSibling();
  EXPECT_EQ(&p.transform().GetChild(0), &b.transform());
  EXPECT_EQ(a.transform().GetSiblingIndex(), 1u);
  EXPECT_TRUE(a.transform().IsChildOf(p.transform()));
  // No frame is stepped before the count is read, so a destroyed child must stop counting at once,
  // leaving b alone.
  engine.Destroy(a);
  EXPECT_EQ(p.transform().childCount(), 1u);
}

TEST(Transform, RotateAndTranslateInBothSpaces) {
  Engine engine;
  GameObject& o = engine.CreateObject("o");
  o.transform().Rotate({0, 90, 0});
  o.transform().Translate({0, 0, 1});  // along its own forward, now +X
  ExpectNear(o.transform().position(), {1, 0, 0});
  // In world space the turn is ignored: (1, 0, 0) plus (0, 0, 1) is (1, 0, 1).
  o.transform().Translate({0, 0, 1}, platform::Space::World);
  ExpectNear(o.transform().position(), {1, 0, 1});
  // Seen from (1, 0, 1) the target lies at an offset of (0, 0, 4), so the earlier yaw must be
  // undone to face +Z.
  o.transform().LookAt({1, 0, 5});
  ExpectNear(o.transform().forward(), {0, 0, 1});
}

TEST(Transform, EveryPoseChangeCountsAndReadsDoNot) {
  Engine engine;
  GameObject& p = engine.CreateObject("p");
  GameObject& o = engine.CreateObject("o");
  using Change = std::function<void(platform::Transform&)>;
  // Each entry asks for a pose that differs from the one before, so none relies on a repeated
  // value being counted. The last entry needs the SetParent before it, or there would be no parent
  // to leave.
  const std::pair<const char*, Change> changes[] = {
      {"SetLocalPosition", [](auto& t) { t.SetLocalPosition({1, 0, 0}); }},
      {"SetLocalRotation", [](auto& t) { t.SetLocalRotation(platform::Euler(0, 10, 0)); }},
      {"SetLocalScale", [](auto& t) { t.SetLocalScale({2, 2, 2}); }},
      {"SetLocalEulerAngles", [](auto& t) { t.SetLocalEulerAngles({0, 20, 0}); }},
      {"SetPosition", [](auto& t) { t.SetPosition({0, 1, 0}); }},
      {"SetRotation", [](auto& t) { t.SetRotation(platform::Euler(0, 30, 0)); }},
      {"SetEulerAngles", [](auto& t) { t.SetEulerAngles({0, 40, 0}); }},
      {"SetPositionAndRotation", [](auto& t) { t.SetPositionAndRotation({1, 1, 1}, platform::Identity()); }},
      {"Translate", [](auto& t) { t.Translate({0, 0, 1}); }},
      {"Rotate", [](auto& t) { t.Rotate({0, 5, 0}); }},
      {"LookAt", [](auto& t) { t.LookAt({5, 5, 5}); }},
      {"SetParent", [&](auto& t) { t.SetParent(&p.transform()); }},
      {"SetParent keeping local", [](auto& t) { t.SetParent(nullptr, false); }},
  };
  for (const auto& [name, change] : changes) {
    const uint64_t before = platform::Transform::poseEpoch();
    change(o.transform());
    // The epoch is static, one count for all transforms, and only has to grow: a call that raises
    // it by more than one also passes.
    EXPECT_GT(platform::Transform::poseEpoch(), before) << name;
  }
  const uint64_t before = platform::Transform::poseEpoch();
  (void)o.transform().position();
  (void)o.transform().rotation();
  (void)o.transform().lossyScale();
  // Sibling order has no part in a pose, so this change must leave the epoch as still as the reads
  // do.
  o.transform().SetAsFirstSibling();
  EXPECT_EQ(platform::Transform::poseEpoch(), before);
}

// World poses are kept between reads: each change anywhere up the chain must
// reach every transform below it, however deep, and whichever was read last.
TEST(Transform, KeptWorldPosesFollowChangesUpTheChain) {
  Engine engine;
  GameObject& a = engine.CreateObject("a");
  GameObject& b = engine.CreateObject("b");
  GameObject& c = engine.CreateObject("c");
  GameObject& other = engine.CreateObject("other");
  // A chain of three, a over b over c, with other standing apart as the later parent of b.
  b.transform().SetParent(&a.transform(), false);
  c.transform().SetParent(&b.transform(), false);
  b.transform().SetLocalPosition({0, 1, 0});
  c.transform().SetLocalPosition({0, 0, 2});
  other.transform().SetPosition({-3, 0, 0});
  other.transform().SetEulerAngles({0, 180, 0});

  // The world matrix composed from the local poses alone.
  std::function<platform::Mat4(const platform::Transform&)> compose = [&](const platform::Transform& t) {
    // The product works from right to left: scale first, then turn, then move. Another order would
    // let the scale stretch the position or the turn swing it.
    const platform::Mat4 local = glm::translate(platform::Mat4(1.0f), t.localPosition()) *
                                 glm::mat4_cast(t.localRotation()) *
                                 glm::scale(platform::Mat4(1.0f), t.localScale());
    // Recursion ends at a root; below it the parent's whole matrix goes on the left, so the local
    // pose is applied first.
    return t.parent() ? compose(*t.parent()) * local : local;
  };
  using Change = std::function<void()>;
  // Order matters: other is moved only after b has been put under it, and b is let go before it
  // returns to a. While b is away, a must no longer reach it.
  const std::pair<const char*, Change> changes[] = {
      {"root moved", [&] { a.transform().SetPosition({5, 0, 0}); }},
      {"root turned", [&] { a.transform().SetEulerAngles({0, 90, 0}); }},
      {"root scaled", [&] { a.transform().SetLocalScale({2, 2, 2}); }},
      {"leaf scaled", [&] { c.transform().SetLocalScale({1, 3, 0.5f}); }},
      {"middle moved", [&] { b.transform().SetLocalPosition({1, 1, 1}); }},
      {"middle turned", [&] { b.transform().Rotate({30, 0, 0}); }},
      {"middle moved to another parent", [&] { b.transform().SetParent(&other.transform(), false); }},
      {"new parent moved", [&] { other.transform().Translate({0, 4, 0}); }},
      {"middle let go, keeping its pose", [&] { b.transform().SetParent(nullptr); }},
      {"middle back under the root", [&] { b.transform().SetParent(&a.transform()); }},
      {"leaf set in world space", [&] { c.transform().SetPosition({1, 2, 3}); }},
      {"root set again", [&] { a.transform().SetPositionAndRotation({0, 0, 0}, platform::Identity()); }},
  };
  for (const auto& [name, change] : changes) {
    // Read first, so that stale kept values would show.
    (void)c.transform().position();
    (void)c.transform().worldToLocalMatrix();
    (void)b.transform().rotation();
    change();
    // All three are checked after each change, so one that spreads to a transform it should not
    // touch shows as well as one that fails to arrive.
    for (GameObject* o : {&a, &b, &c}) {
      const platform::Transform& t = o->transform();
      const platform::Mat4 want = compose(t);
      // The fourth column is where the local origin lands, which is the world position.
      ExpectNear(t.position(), Vec3(want[3]));
      // The third column is where local +Z lands, with the scale in its length, hence the
      // normalising. Uneven scale sits only on the leaf here; above a turned child it would slant
      // this column away from a pure turn of +Z.
      ExpectNear(t.forward(), glm::normalize(Vec3(want[2])));
      Vec3 scale(1);
      // The lossy scale is the plain product of local scales up the chain, turns ignored. After
      // the leaf is scaled, c has (2, 2, 2) times (1, 1, 1) times (1, 3, 0.5), which is (2, 6, 1).
      for (const platform::Transform* up = &t; up; up = up->parent()) scale *= up->localScale();
      ExpectNear(t.lossyScale(), scale);
      // The expected matrix takes (1, 2, 3) out to the world and the transform must bring it back,
      // which tests its inverse matrix against an independent one. Rounding adds up over both
      // ways, so the tolerance is wider.
      ExpectNear(t.InverseTransformPoint(Vec3(want * platform::Vec4(1, 2, 3, 1))), {1, 2, 3}, 1e-3f);
      // The vector checks do not say which change they belong to, so the name is added once. The
      // test then stops, since later entries build on this state.
      if (HasFailure()) {
        ADD_FAILURE() << name << ", on " << o->name();
        return;
      }
    }
  }
}

// A LookAt may keep its last turn only while nothing it depends on changed:
// after any change, the transform must face the target again, its right
// axis square to the up it was given.
TEST(Transform, LookAtTurnsAgainAfterAnythingItDependsOnChanges) {
  Engine engine;
  GameObject& p = engine.CreateObject("p");
  GameObject& c = engine.CreateObject("c");
  GameObject& other = engine.CreateObject("other");
  c.transform().SetParent(&p.transform(), false);
  p.transform().SetPositionAndRotation({2, 0, 1}, Euler(0, 40, 0));
  c.transform().SetLocalPosition({0, 1, 1});
  other.transform().SetPosition({-4, 2, 0});
  const Vec3 target{10, 3, 20};
  // The table's lambdas hold this by reference, so its last two entries change the argument of the
  // second LookAt and leave the transforms alone.
  Vec3 up = platform::kUp;

  using Change = std::function<void()>;
  // The first entry changes nothing, so it checks that a repeated LookAt gives a right answer too.
  // The rest run in order: other moves only once it is the grandparent, and the root move comes
  // after c is let go.
  const std::pair<const char*, Change> changes[] = {
      {"nothing", [] {}},
      {"parent moved", [&] { p.transform().Translate({0, 0, 3}); }},
      {"parent turned", [&] { p.transform().Rotate({0, 25, 0}); }},
      {"parent scaled", [&] { p.transform().SetLocalScale({1, 2, 1}); }},
      {"grandparent above the parent", [&] { p.transform().SetParent(&other.transform()); }},
      {"grandparent moved", [&] { other.transform().Translate({0, 0, -6}); }},
      {"moved itself", [&] { c.transform().SetLocalPosition({1, 0, -2}); }},
      {"turned by another", [&] { c.transform().SetLocalRotation(Euler(10, 70, 0)); }},
      {"turned in world space", [&] { c.transform().SetRotation(platform::Identity()); }},
      {"reparented, keeping its pose", [&] { c.transform().SetParent(&other.transform()); }},
      {"let go, keeping its local pose", [&] { c.transform().SetParent(nullptr, false); }},
      {"moved as a root", [&] { c.transform().SetPosition({3, 3, 3}); }},
      {"another up", [&] { up = platform::kRight; }},
      {"up back", [&] { up = platform::kUp; }},
  };
  platform::Transform& t = c.transform();
  for (const auto& [name, change] : changes) {
    // The first call leaves a turn that could be kept; the second, after the change, is the one
    // under test. For "another up" the first uses kUp and the second kRight, with the same target.
    t.LookAt(target, up);
    change();
    t.LookAt(target, up);
    // The position is read after the change, so a turn kept from the old place would point past
    // the target.
    ExpectNear(t.forward(), glm::normalize(target - t.position()));
    // Only the right axis is square to the given up. The transform's own up leans whenever the
    // target is higher or lower, so comparing it with up would fail.
    EXPECT_NEAR(glm::dot(t.right(), up), 0.0f, 1e-4f) << name;
    if (HasFailure()) {
      ADD_FAILURE() << name;
      return;
    }
  }
}

// Parts of a world pose kept across changes that cannot affect them must be
// the very numbers a transform with no kept parts works out: bit for bit, or
// replays and physics drift apart.
TEST(Transform, KeptWorldPosesAreBitForBitTheFreshOnes) {
  Engine engine;
  GameObject& a = engine.CreateObject("a");
  GameObject& b = engine.CreateObject("b");
  GameObject& c = engine.CreateObject("c");
  b.transform().SetParent(&a.transform(), false);
  c.transform().SetParent(&b.transform(), false);
  // Most of these fractions have no exact binary form, so working out the same pose in another
  // order is likely to round differently and show in the bits.
  b.transform().SetLocalPosition({0.3f, 1.1f, 0.7f});
  c.transform().SetLocalPosition({0.1f, 0.5f, 2.3f});
  a.transform().SetLocalScale({1.5f, 1.5f, 1.5f});

  using Change = std::function<void()>;
  // Moves come after turns and scalings on purpose of the check: a move leaves the world rotation
  // and scale as they were, so those parts may be kept while the position must be new.
  const std::pair<const char*, Change> changes[] = {
      {"root moved", [&] { a.transform().SetPosition({5.1f, 0.2f, -3.7f}); }},
      {"root moved again", [&] { a.transform().Translate({0.01f, 0, 0.37f}); }},
      {"root turned", [&] { a.transform().SetEulerAngles({3, 97, 1}); }},
      {"root moved after turning", [&] { a.transform().SetLocalPosition({-2.2f, 0.4f, 9.3f}); }},
      {"middle turned", [&] { b.transform().SetRotation(platform::Euler(0, 33, 0) * a.transform().rotation()); }},
      {"middle moved while turned", [&] { b.transform().SetLocalPosition({0.6f, 1.0f, -0.2f}); }},
      {"leaf moved in world space", [&] { c.transform().SetPosition({1.7f, 2.9f, 3.1f}); }},
      {"leaf turned", [&] { c.transform().LookAt({40, 3, -12}); }},
      {"root scaled", [&] { a.transform().SetLocalScale({0.8f, 1.2f, 1.0f}); }},
      {"middle scaled", [&] { b.transform().SetLocalScale({2, 2, 2}); }},
      {"root moved after scaling", [&] { a.transform().Translate({0, 0, 0.37f}, platform::Space::World); }},
      {"middle let go", [&] { b.transform().SetParent(nullptr); }},
      {"middle moved as a root", [&] { b.transform().SetLocalPosition({4, 4, 4}); }},
      {"middle back under the root", [&] { b.transform().SetParent(&a.transform()); }},
      {"root moved last", [&] { a.transform().SetLocalPosition({0.5f, 0.25f, 0.125f}); }},
  };
  // Compares bytes, stricter than ==: 0.0 and -0.0 count as different. This needs types without
  // padding, which vectors, quaternions and matrices of floats are.
  auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof(x)) == 0; };
  for (const auto& [name, change] : changes) {
    // Read everything first, so that whatever may be kept is.
    for (GameObject* o : {&a, &b, &c}) {
      (void)o->transform().localToWorldMatrix();
      (void)o->transform().rotation();
    }
    change();
    // The same local poses in a chain that keeps nothing yet.
    Engine fresh;
    // The copies live in an Engine made anew for this entry, so they carry nothing over from
    // earlier entries.
    GameObject* copies[3] = {};
    const GameObject* originals[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
      const platform::Transform& t = originals[i]->transform();
      copies[i] = &fresh.CreateObject(originals[i]->name());
      const platform::Transform* up = t.parent();
      // Only earlier copies are searched, which is enough because a parent comes before its child
      // in a, b, c. When b has been let go its parent is null, nothing matches, and its copy stays
      // a root.
      for (int j = 0; j < i; ++j)
        if (up == &originals[j]->transform()) copies[i]->transform().SetParent(&copies[j]->transform(), false);
      // Only local values are copied. Setting world values would pass them through a conversion,
      // whose rounding would differ from the original's local pose.
      copies[i]->transform().SetLocalPosition(t.localPosition());
      copies[i]->transform().SetLocalRotation(t.localRotation());
      copies[i]->transform().SetLocalScale(t.localScale());
    }
    // A second loop, so that the whole chain is in place before any world pose of a copy is read.
    for (int i = 0; i < 3; ++i) {
      const platform::Transform& kept = originals[i]->transform();
      const platform::Transform& want = copies[i]->transform();
      EXPECT_TRUE(same(kept.position(), want.position())) << name << ", " << originals[i]->name();
      EXPECT_TRUE(same(kept.rotation(), want.rotation())) << name << ", " << originals[i]->name();
      EXPECT_TRUE(same(kept.lossyScale(), want.lossyScale())) << name << ", " << originals[i]->name();
      EXPECT_TRUE(same(kept.localToWorldMatrix(), want.localToWorldMatrix())) << name << ", " << originals[i]->name();
    }
  }
}

}  // namespace
}  // namespace tests
