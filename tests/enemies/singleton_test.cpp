/*
 * Tests two kinds of single instance. The scene-bound kind is found by searching the engine on
 * first read, is kept until it is destroyed, and subscribes to scene loads to remove other copies.
 * The plain kind is built on first use and must come out as one object even when many threads ask
 * at once. Because the subscription comes with a successful lookup, tests about scene loads read
 * Instance() before loading.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "game/flow/mono_singleton.h"
#include "game/flow/singleton.h"
#include "tests/flow/flow_fixture.h"

namespace {

class Manager : public tarnfell::core::MonoSingleton<Manager> {
 public:
  // Counts calls on this object, which shows whose subscription ran.
  int copyCatChecks = 0;

 protected:
  void CheckCopyCats(platform::Scene sc, platform::LoadSceneMode mode) override {
    ++copyCatChecks;
    // The base call does the actual removal of copies; without it the override would only count.
    MonoSingleton<Manager>::CheckCopyCats(sc, mode);
  }
};

class MonoSingletonTest : public tests::FlowFixture {
 protected:
  Manager& Make(const char* name, platform::GameObject** out = nullptr) {
    auto& o = engine->CreateObject(name);
    if (out) *out = &o;
    return o.AddComponent<Manager>();
  }
};

TEST_F(MonoSingletonTest, LooksUpLazilyIncludingInactiveObjects) {
  EXPECT_EQ(Manager::Instance(), nullptr);
  // A null result is looked up again on the next read.
  platform::GameObject* o = nullptr;
  Manager& first = Make("First", &o);
  // Hidden before the first successful read, so the lookup itself has to include inactive objects.
  o->SetActive(false);
  EXPECT_EQ(Manager::Instance(), &first);
  Make("Second");
  EXPECT_EQ(Manager::Instance(), &first);
}

TEST_F(MonoSingletonTest, ADestroyedInstanceIsNeverReturned) {
  Manager& first = Make("First");
  Manager& second = Make("Second");
  EXPECT_EQ(Manager::Instance(), &first);
  // The remembered instance is gone, so the next read searches again and finds the second.
  engine->Destroy(first.gameObject());
  EXPECT_EQ(Manager::Instance(), &second);
  engine->Destroy(second.gameObject());
  EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST_F(MonoSingletonTest, ASceneLoadDestroysCopiesThatAreNotTheInstance) {
  engine->RegisterScene("WithCopy", [](platform::Engine& e) {
    e.CreateObject("Copy").AddComponent<Manager>();
  });
  platform::GameObject* keptObject = nullptr;
  Manager& kept = Make("Kept", &keptObject);
  // Carries the instance over the load, where it meets the scene's own copy. The lookup on the
  // next line has to come first, as it registers the check.
  engine->DontDestroyOnLoad(*keptObject);
  ASSERT_EQ(Manager::Instance(), &kept);
  engine->LoadScene("WithCopy");
  const auto left = engine->FindObjectsOfType<Manager>(true);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0], &kept);
  // One check, made by the instance; the copy was never looked up.
  EXPECT_EQ(kept.copyCatChecks, 1);
  // Each load checks again; the instance itself is never removed.
  engine->LoadScene("WithCopy", platform::LoadSceneMode::Additive);
  EXPECT_EQ(engine->FindObjectsOfType<Manager>(true).size(), 1u);
  EXPECT_EQ(Manager::Instance(), &kept);
}

TEST_F(MonoSingletonTest, EachSuccessfulLookupAddsOneCheckAndADeadOneIsHarmless) {
  engine->RegisterScene("Empty", [](platform::Engine&) {});
  Manager& first = Make("First");
  ASSERT_EQ(Manager::Instance(), &first);
  platform::GameObject* secondObject = nullptr;
  Manager& second = Make("Second", &secondObject);
  engine->DontDestroyOnLoad(*secondObject);
  engine->Destroy(first.gameObject());
  ASSERT_EQ(Manager::Instance(), &second);
  // One subscription from each of the two lookups, although the first object is already destroyed.
  EXPECT_EQ(engine->sceneLoaded.Count(), 2u);
  // The first object's subscription outlives it and does nothing.
  engine->LoadScene("Empty");
  EXPECT_EQ(second.copyCatChecks, 1);
  EXPECT_EQ(Manager::Instance(), &second);
}

// Atomic because several threads could construct at once. The count is shared by the whole program
// and never reset.
struct Counted {
  static inline std::atomic<int> made{0};
  Counted() { ++made; }
};
class Plain : public tarnfell::core::Singleton<Plain>, public Counted {
 public:
  int value = 0;
};

TEST(SingletonTest, ConcurrentFirstReadsMakeOneInstance) {
  std::vector<std::thread> threads;
  // Sized up front, so each thread writes its own slot and the vector never moves; the slots are
  // read only after the joins.
  std::vector<Plain*> seen(16, nullptr);
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = &Plain::Instance(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(Counted::made.load(), 1);
  for (Plain* p : seen) EXPECT_EQ(p, &Plain::Instance());
  Plain::Instance().value = 7;
  EXPECT_EQ(Plain::Instance().value, 7);
}

}  // namespace
