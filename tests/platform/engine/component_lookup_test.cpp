// Finding components by type: subclasses count as their bases, interfaces
// mixed in at any place in a class's bases are found at their own address,
// and removed components are not found.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace tests {
namespace {

using platform::Component;
using platform::Engine;
using platform::GameObject;

// Something a component may also be; kept apart from Component so that its
// place inside a component differs from class to class.
struct Named {
  virtual ~Named() = default;
  virtual std::string label() const = 0;
};

struct Plain : Component {};
struct Sub : Plain {};
struct NamedAfter : Component, Named {
  std::string label() const override { return "after"; }
};
struct NamedFirst : Named, Component {
  double pad = 0;
  std::string label() const override { return "first"; }
};

std::vector<std::string> Labels(const std::vector<Named*>& found) {
  std::vector<std::string> out;
  for (const Named* n : found) out.push_back(n->label());
  return out;
}

TEST(ComponentLookup, SubclassesAndMixedInInterfacesAreFoundAtTheirOwnAddress) {
  Engine engine;
  GameObject& a = engine.CreateObject("a");
  NamedFirst& first = a.AddComponent<NamedFirst>();
  Sub& sub = a.AddComponent<Sub>();
  NamedAfter& after = a.AddComponent<NamedAfter>();
  GameObject& b = engine.CreateObject("b");
  Plain& plain = b.AddComponent<Plain>();
  b.AddComponent<NamedAfter>();

  // Asked twice: the second answers come from what the first learnt.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(a.GetComponent<Plain>(), &sub);
    EXPECT_EQ(a.GetComponent<Sub>(), &sub);
    EXPECT_EQ(b.GetComponent<Plain>(), &plain);
    EXPECT_EQ(b.GetComponent<Sub>(), nullptr);
    EXPECT_EQ(a.GetComponent<Named>(), static_cast<Named*>(&first));
    EXPECT_EQ(Labels(a.GetComponents<Named>()), (std::vector<std::string>{"first", "after"}));
    EXPECT_EQ(Labels(engine.FindObjectsOfType<Named>()), (std::vector<std::string>{"first", "after", "after"}));
    EXPECT_EQ(a.GetComponents<NamedAfter>(), std::vector<NamedAfter*>{&after});
    EXPECT_EQ(engine.FindObjectOfType<Sub>(), &sub);
  }
  engine.DestroyImmediate(first);
  EXPECT_EQ(a.GetComponent<Named>(), static_cast<Named*>(&after));
}

}  // namespace
}  // namespace tests
