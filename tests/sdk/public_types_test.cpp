// The small value types of the public headers: the event a facade raises
// and the colour records carry, which a program's own colour type must take
// and give without glue.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelto/color.h"
#include "kelto/event.h"

namespace {

// A program's own colour, built from four floats, as the game's is.
struct OwnColor {
  float r = 0, g = 0, b = 0, a = 0;
  OwnColor() = default;
  OwnColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const OwnColor&) const = default;
};

TEST(KeltoColor, TakesAndGivesAnotherColourTypeChannelForChannel) {
  kelto::Color c;
  c = OwnColor(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(c, kelto::Color(0.1f, 0.2f, 0.3f, 0.4f));
  const OwnColor back = c;
  EXPECT_EQ(back, OwnColor(0.1f, 0.2f, 0.3f, 0.4f));
  // Compared either way round without ambiguity.
  EXPECT_TRUE(back == c);
  EXPECT_TRUE(c == back);
  EXPECT_NE(kelto::Color::Clear(), kelto::Color());
}

TEST(KeltoEvent, RaisesTheHandlersPresentWhenTheRaiseBegan) {
  kelto::Event<int> event;
  std::vector<std::string> calls;
  const int a = 0, b = 0;
  event.Add(&a, [&](int v) { calls.push_back("a" + std::to_string(v)); });
  // b removes a and adds itself again: both count from the next raise.
  event.Add(&b, [&](int v) {
    calls.push_back("b" + std::to_string(v));
    event.Remove(&a);
    event.Add(&b, [&](int w) { calls.push_back("b'" + std::to_string(w)); });
  });
  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
  calls.clear();
  // Remove takes the last match: b's second handler goes, its first stays.
  event.Remove(&b);
  event.Remove(&a);  // no longer there: nothing happens
  event.Raise(2);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], "b2");
  event.Remove(&b);
  event.Remove(&b);
  EXPECT_FALSE(event.HasSubscribers());
  event.Raise(3);  // nobody left: nothing is called
}

}  // namespace
