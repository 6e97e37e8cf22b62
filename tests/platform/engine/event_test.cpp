// Static multicast events.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/event.h"

namespace tests {
namespace {

using platform::Event;

// Checks how events keep their handlers and call them, using listeners that append to a log so
// that one comparison shows who was called, with what and in which order. Handlers are registered
// either as an object with a member function or as a callable under a key address, and are removed
// by the same identity. The later tests cover changes made during a raise, handlers that throw,
// and copies.
struct Listener {
  std::vector<std::string>* log;
  std::string id;
  void OnCoin(int coins) { log->push_back(id + ":" + std::to_string(coins)); }
  void OnEnd() { log->push_back(id + ":end"); }
};
// Adds nothing of its own; it gives Add an object whose type differs from the class that declares
// the member.
struct DerivedListener : Listener {};

TEST(Event, RaisingWithoutSubscribersDoesNothing) {
  Event<int> e;
  EXPECT_FALSE(e.HasSubscribers());
  e.Raise(5);
  e(6);
  EXPECT_EQ(e.Count(), 0u);
}

TEST(Event, AddRemoveAndRaiseInOrder) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Event<int> e;
  e.Add(&a, &Listener::OnCoin);
  e.Add(&b, &Listener::OnCoin);
  e.Add(&a, &Listener::OnCoin);  // twice: called twice
  e.Raise(1);
  e.Remove(&a, &Listener::OnCoin);  // takes the last match
  e.Raise(2);
  e.Remove(&b, &Listener::OnCoin);
  e.Remove(&a, &Listener::OnCoin);
  e.Raise(3);
  // The second raise shows which duplicate went: with the last a removed the order is a:2, b:2,
  // whereas removing the first would have given b:2, a:2.
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1", "a:2", "b:2"}));
  EXPECT_FALSE(e.HasSubscribers());
}

TEST(Event, RemovingWhatWasNeverAddedIsHarmless) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Event<> e;
  e.Remove(&a, &Listener::OnEnd);
  e.Add(&b, &Listener::OnEnd);
  e.Remove(&a, &Listener::OnEnd);
  e.Remove(&b, &Listener::OnEnd);
  e.Remove(&b, &Listener::OnEnd);
  // The form without a member takes just the address, here one that was never used as a key.
  e.Remove(&log);
  e.Raise();
  EXPECT_TRUE(log.empty());
}

TEST(Event, KeyedHandlersAndBaseMembers) {
  std::vector<std::string> log;
  DerivedListener d;
  d.log = &log;
  d.id = "d";
  Event<int> e;
  e.Add(&d, &Listener::OnCoin);
  // Only the address of this variable matters; it names the lambda so that it can be removed
  // later.
  int key = 0;
  e.Add(&key, [&](int v) { log.push_back("lambda:" + std::to_string(v)); });
  e.Raise(7);
  e.Remove(&d, &Listener::OnCoin);
  e.Remove(&key);
  e.Raise(8);
  EXPECT_EQ(log, (std::vector<std::string>{"d:7", "lambda:7"}));
}

TEST(Event, HandlersChangedDuringARaiseTakeEffectNextRaise) {
  std::vector<std::string> log;
  Event<> e;
  int k1 = 0, k2 = 0, k3 = 0;
  e.Add(&k1, [&] {
    log.push_back("one");
    // k2 is removed before its turn but still runs in this raise, and the handler added for k3
    // waits. The first raise logs "one" and "two", the second only "three".
    e.Remove(&k2);
    e.Add(&k3, [&] { log.push_back("three"); });
  });
  e.Add(&k2, [&] { log.push_back("two"); });
  e.Raise();
  // Removed before the second raise, as running it again would add another k3 handler.
  e.Remove(&k1);
  e.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"one", "two", "three"}));
}

TEST(Event, RaiseGuardedRunsEveryHandler) {
  std::vector<std::string> log, errors;
  Event<> e;
  int k1 = 0, k2 = 0;
  e.Add(&k1, [] { throw std::runtime_error("bad handler"); });
  e.Add(&k2, [&] { log.push_back("second"); });
  // The exception's text goes to the callback and the next handler still runs.
  e.RaiseGuarded([&](const char* what) { errors.push_back(what); });
  EXPECT_EQ(log, std::vector<std::string>{"second"});
  EXPECT_EQ(errors, std::vector<std::string>{"bad handler"});
  // Plain Raise lets the handler's exception out to the caller.
  EXPECT_THROW(e.Raise(), std::runtime_error);
}

TEST(Event, CopiesAreIndependent) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  Event<> e;
  e.Add(&a, &Listener::OnEnd);
  Event<> copy = e;
  // Removing from the copy must leave the original's handler in place, so exactly one "a:end" is
  // logged.
  copy.Remove(&a, &Listener::OnEnd);
  e.Raise();
  copy.Raise();
  EXPECT_EQ(log, std::vector<std::string>{"a:end"});
}

}  // namespace
}  // namespace tests
