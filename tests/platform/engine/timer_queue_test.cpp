// The timer queue against a reference: whatever the pattern of pushes, the
// pops come out by due time, ties in push order, and only once due.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/engine/timer_queue.h"

namespace tests {
namespace {

using Queue = platform::detail::TimerQueue<int>;

struct Ref {
  double due;
  uint64_t seq;
  int id;
};

// Simulates frames: each frame pushes a few entries (patterns below), then pops
// everything due; the reference is a sorted list.
void Check(const char* name, uint32_t seed, const std::function<double(std::mt19937&, int)>& delay) {
  std::mt19937 rng(seed);
  Queue q(1.0);
  std::vector<Ref> ref;
  uint64_t seq = 0;
  int id = 0;
  double now = 0;
  for (int frame = 0; frame < 400; ++frame) {
    now += 1.0 / 60.0;
    const int pushes = static_cast<int>(rng() % 40);
    for (int i = 0; i < pushes; ++i) {
      const double due = now + delay(rng, i);
      q.Push(due, id, now);
      ref.push_back({due, seq++, id++});
    }
    q.Advance(now);
    std::stable_sort(ref.begin(), ref.end(), [](const Ref& a, const Ref& b) {
      return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    std::vector<int> want, got;
    while (!ref.empty() && ref.front().due <= now) {
      want.push_back(ref.front().id);
      ref.erase(ref.begin());
    }
    Queue::Entry e;
    while (q.PopDue(now, e)) got.push_back(e.payload);
    ASSERT_EQ(got, want) << name << " frame " << frame;
    ASSERT_EQ(q.size(), ref.size()) << name;
  }
}

TEST(TimerQueue, MatchesASortedReference) {
  Check("one duration", 1, [](std::mt19937&, int) { return 0.5; });
  Check("a few durations", 2, [](std::mt19937& r, int) { return 0.1 * (1 + r() % 4); });
  Check("random", 3, [](std::mt19937& r, int) { return (r() % 10000) / 2000.0; });
  Check("zero and ties", 4, [](std::mt19937& r, int) { return (r() % 3) * 0.25; });
  Check("far and near", 5, [](std::mt19937& r, int i) { return i % 2 ? 100.0 + r() % 7 : 0.05; });
  Check("decreasing", 6, [](std::mt19937&, int i) { return 2.0 - 0.04 * i; });
}

TEST(TimerQueue, AStreamFedWhileItDrainsDoesNotGrow) {
  Queue q;
  double now = 0;
  for (int i = 0; i < 100; ++i) q.Push(now + 0.01, i, now);
  for (int frame = 0; frame < 10000; ++frame) {
    now += 0.02;
    Queue::Entry e;
    int popped = 0;
    while (q.PopDue(now, e)) {
      q.Push(now + 0.01, e.payload, now);
      if (++popped == 100) break;
    }
    ASSERT_EQ(q.size(), 100u);
  }
}


// A pop that finds nothing due lets later pops skip the search until
// something earlier arrives: by a push, by coming near, or after a clear.
TEST(TimerQueue, WhatArrivesAfterAPopThatFoundNothingIsSeen) {
  Queue q(1.0);
  Queue::Entry e;
  q.Push(5.0, 1, 0.0);
  EXPECT_FALSE(q.PopDue(1.0, e));
  q.Push(0.5, 2, 1.0);  // already due when pushed
  ASSERT_TRUE(q.PopDue(1.0, e));
  EXPECT_EQ(2, e.payload);
  EXPECT_FALSE(q.PopDue(1.0, e));

  q.Push(3.0, 3, 1.0);  // far at first, earlier than the near entry
  EXPECT_FALSE(q.PopDue(2.5, e));
  q.Advance(2.5);
  ASSERT_TRUE(q.PopDue(3.0, e));
  EXPECT_EQ(3, e.payload);
  q.Advance(5.0);
  ASSERT_TRUE(q.PopDue(5.0, e));
  EXPECT_EQ(1, e.payload);
  EXPECT_TRUE(q.empty());

  q.Push(7.0, 4, 6.5);
  EXPECT_FALSE(q.PopDue(6.5, e));
  q.Clear();
  EXPECT_TRUE(q.empty());
  q.Push(6.0, 5, 6.5);
  ASSERT_TRUE(q.PopDue(6.5, e));
  EXPECT_EQ(5, e.payload);
  EXPECT_EQ(0u, q.size());
}

}  // namespace
}  // namespace tests
