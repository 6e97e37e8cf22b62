#pragma once
// Small scenes for the physics tests: colliders placed by hand, and a
// listener that writes what it hears.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/trigger_listener.h"

namespace tests {

inline void ExpectNear(const platform::Vec3& a, const platform::Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// An object at `at` carrying one collider of type C.
template <class C>
C& Place(platform::Engine& engine, const std::string& name, const platform::Vec3& at, int layer = 0) {
  C* made = nullptr;
  engine.CreateObject(name, [&](platform::GameObject& o) {
    o.transform().SetPosition(at);
    o.SetLayer(layer);
    made = &o.AddComponent<C>();
  });
  return *made;
}

// The names of the objects hit, sorted: what a ray met, whatever the order.
inline std::vector<std::string> Names(const std::vector<platform::RaycastHit>& hits) {
  std::vector<std::string> out;
  for (const auto& h : hits) out.push_back(h.gameObject().name());
  std::sort(out.begin(), out.end());
  return out;
}

// Restores the global settings a test changes.
struct PhysicsSettingsGuard {
  PhysicsSettingsGuard() = default;
  ~PhysicsSettingsGuard() {
    platform::Physics::SetQueriesHitTriggers(true);
    platform::Physics::SetGravity({0, -9.81f, 0});
    for (int a = 0; a < platform::Layers::kCount; ++a)
      for (int b = 0; b < platform::Layers::kCount; ++b)
        platform::Physics::IgnoreLayerCollision(a, b, false);
  }
};

// Writes "<own object> enter|exit <other object>" for each report.
class TriggerLog : public platform::Component, public platform::TriggerListener {
 public:
  explicit TriggerLog(std::vector<std::string>& lines) : lines_(&lines) {}
  std::function<void(platform::Collider&)> onEnter;

  void OnTriggerEnter(platform::Collider& other) override {
    lines_->push_back(gameObject().name() + " enter " + other.gameObject().name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(platform::Collider& other) override {
    lines_->push_back(gameObject().name() + " exit " + other.gameObject().name());
  }

 private:
  std::vector<std::string>* lines_;
};

}  // namespace tests
