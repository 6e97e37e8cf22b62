/*
 * Checks two ways of reusing objects. PoolHub keeps a list of copies per key and hands out the
 * first inactive one; the caller activates it to take it and deactivates it to give it back.
 * ExplosionPool instead keeps a queue of free effects, places and plays one on request, and takes
 * it back by itself after 2 s. Both return an empty handle when nothing is free, unless the hub is
 * told to grow.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/explosion_pool.h"
#include "game/flow/pool_hub.h"
#include "platform/render/particle_system.h"
#include "tests/flow/flow_fixture.h"

namespace {

using tarnfell::core::PoolHub;
using tarnfell::core::PoolKey;

enum class View { Avatar, Item };
// Has the same enumerator names and values as View, so only the type can tell a key of one from a
// key of the other.
enum class Other { Avatar, Item };
// Preview and Card are empty because they serve only as types to make keys from.
struct Preview {};
struct Card {};

// Each call builds a new prefab, so requests meet in one pool through their key and not through
// the prefab. The position lets a test see that copies keep the template's transform.
platform::Prefab Template(const char* name) {
  return platform::Prefab(name, [](platform::GameObject& o) {
    o.transform().SetPosition({1, 2, 3});
  });
}

class PoolHubTest : public tests::FlowFixture {
 protected:
  size_t Copies(const PoolKey& key) const {
    // Looks the key up with find, so asking about an unknown key does not add an entry. An unknown
    // key and an empty pool both give 0.
    auto it = PoolHub::Instance().hub().find(key);
    return it == PoolHub::Instance().hub().end() ? 0 : it->second.size();
  }
};

TEST_F(PoolHubTest, FirstRequestMakesPoolSizePlusOneInactiveCopies) {
  const auto key = PoolKey::Value(View::Avatar);
  auto first = PoolHub::GetFromPool(Template("Avatar"), key, 4, true);
  ASSERT_TRUE(first);
  EXPECT_EQ(Copies(key), 5u);
  for (const auto& c : PoolHub::Instance().hub().at(key)) {
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(c->transform().parent(), nullptr);
    EXPECT_EQ(c->transform().position(), platform::Vec3(1, 2, 3));
  }
  EXPECT_EQ(first, PoolHub::Instance().hub().at(key).front());
  // Not activated yet: the same copy again.
  EXPECT_EQ(PoolHub::GetFromPool(Template("Avatar"), key, 4, true), first);
  // Being active is the only mark of a copy in use, so until this call the hub keeps offering the
  // same one.
  first->SetActive(true);
  EXPECT_NE(PoolHub::GetFromPool(Template("Avatar"), key, 4, true), first);
  // Deactivating gives it back.
  first->SetActive(false);
  EXPECT_EQ(PoolHub::GetFromPool(Template("Avatar"), key, 4, true), first);
}

TEST_F(PoolHubTest, WhenAllAreActiveAutoIncrementAddsOneElseNothing) {
  const auto key = PoolKey::Value(View::Item);
  // A size of 4 makes 5 copies, and each must be activated at once or the next request would
  // return it again. After the loop none is left.
  for (int i = 0; i < 5; ++i) PoolHub::GetFromPool(Template("Item"), key, 4, false)->SetActive(true);
  EXPECT_FALSE(PoolHub::GetFromPool(Template("Item"), key, 4, false));
  auto sixth = PoolHub::GetFromPool(Template("Item"), key, 4, true);
  ASSERT_TRUE(sixth);
  EXPECT_FALSE(sixth->activeSelf());
  EXPECT_EQ(Copies(key), 6u);
}

TEST_F(PoolHubTest, KeysCompareByValueAndType) {
  // A size of 0 makes one copy. The second request finds it still inactive and adds nothing, which
  // leaves a single copy under the key.
  PoolHub::GetFromPool(Template("A"), PoolKey::Value(View::Avatar), 0, false);
  PoolHub::GetFromPool(Template("A"), PoolKey::Value(View::Avatar), 0, false);
  EXPECT_EQ(Copies(PoolKey::Value(View::Avatar)), 1u);
  EXPECT_EQ(Copies(PoolKey::Value(Other::Avatar)), 0u);
  PoolHub::GetFromPool<Preview>(Template("P"), 1, false);
  EXPECT_EQ(Copies(PoolKey::TypeId<Preview>()), 2u);
  EXPECT_EQ(Copies(PoolKey::TypeId<Card>()), 0u);
  // The two keys are View::Avatar and the type Preview; the lookups of Other::Avatar and Card left
  // no entries behind.
  EXPECT_EQ(PoolHub::Instance().hub().size(), 2u);
}

TEST_F(PoolHubTest, TheFirstTemplateOfAKeyIsTheOneCopied) {
  const auto key = PoolKey::Value(View::Avatar);
  auto a = PoolHub::GetFromPool(Template("First"), key, 0, false);
  a->SetActive(true);
  EXPECT_FALSE(PoolHub::GetFromPool(Template("Second"), key, 0, false));
  // Growing copies the template passed with this request, so one pool can hold copies of different
  // templates. The template that came first decides only the initial fill.
  auto b = PoolHub::GetFromPool(Template("Second"), key, 0, true);
  EXPECT_EQ(a->name(), "First(Clone)");
  EXPECT_EQ(b->name(), "Second(Clone)");
}

TEST_F(PoolHubTest, NegativeSizeMakesNoCopiesAndDestroyedCopiesAreSkipped) {
  const auto key = PoolKey::Value(View::Item);
  // Size plus one is -2 here, so the initial fill makes nothing. Only a request that may grow,
  // like the next one, yields a copy.
  EXPECT_FALSE(PoolHub::GetFromPool(Template("N"), key, -3, false));
  EXPECT_EQ(Copies(key), 0u);
  auto made = PoolHub::GetFromPool(Template("N"), key, -3, true);
  ASSERT_TRUE(made);
  engine->Destroy(*made);
  // The dead entry stays listed but is never handed out.
  EXPECT_FALSE(PoolHub::GetFromPool(Template("N"), key, -3, false));
  EXPECT_EQ(Copies(key), 1u);
}

// Counts the times its object becomes active, as an effect's sound does.
class Shows : public platform::Component {
 public:
  int count = 0;

 private:
  void OnEnable() override { ++count; }
};

class ExplosionPoolTest : public tests::FlowFixture {
 protected:
  // The count is set inside the creation callback because the pool fills its queue while the
  // object is being created, before any step.
  tarnfell::ExplosionPool& MakePool(int count) {
    tarnfell::ExplosionPool* pool = nullptr;
    engine->CreateObject("Explosion", [&](platform::GameObject& o) {
      pool = &o.AddComponent<tarnfell::ExplosionPool>();
      pool->templateObject = platform::Prefab("Fx", [](platform::GameObject& fx) {
        auto& ps = fx.AddComponent<platform::ParticleSystem>();
        ps.loop = false;
        ps.playOnAwake = false;
        // With a lifetime of 0.5 s as well, the effect has finished by about 1 s, well before its
        // copy returns at 2 s. That is why it is no longer playing when it comes back.
        ps.duration = 0.5f;
        ps.emissionRate = 0;
        ps.burstCount = 5;
        ps.startLifetime = 0.5f;
        fx.AddComponent<Shows>();
      });
      pool->count = count;
    });
    return *pool;
  }
};

TEST_F(ExplosionPoolTest, LendsEachCopyForTwoSeconds) {
  auto& pool = MakePool(10);
  EXPECT_EQ(pool.poolQueue().size(), 10u);
  for (const auto& fx : pool.poolQueue()) EXPECT_FALSE(fx->gameObject().activeSelf());
  std::vector<platform::Handle<platform::GameObject>> shown;
  // Loans are 0.125 s apart, so the eleventh is asked for at 1.25 s, when all ten copies are out
  // and the first is not due until 2 s.
  for (int i = 0; i < 11; ++i) {
    shown.push_back(pool.InstantiateExplosion({float(i), 0, 5}, 2.0f));
    if (shown.back()) {
      EXPECT_TRUE(shown.back()->GetComponent<platform::ParticleSystem>()->isPlaying());
    }
    engine->Step(0.125f);
  }
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(shown[i]);
    EXPECT_TRUE(shown[i]->activeSelf());
    EXPECT_EQ(shown[i]->transform().position(), platform::Vec3(float(i), 0, 5));
    EXPECT_EQ(shown[i]->transform().localScale(), platform::Vec3(2, 2, 2));
  }
  EXPECT_FALSE(shown[10]);
  // The first was lent at 0 s and comes back at 2 s, still active and where
  // it was; it is 1.375 s now.
  engine->RunFrames(4, 0.125f);
  EXPECT_TRUE(pool.poolQueue().empty());
  // This step goes from 1.875 s to 2 s. A step of 0.125 is exact in binary, so the sum lands on 2
  // without rounding. The second copy is due one step later, which leaves just one in the queue.
  engine->Step(0.125f);
  ASSERT_EQ(pool.poolQueue().size(), 1u);
  EXPECT_EQ(&pool.poolQueue().front()->gameObject(), shown[0].get());
  EXPECT_TRUE(shown[0]->activeSelf());
  EXPECT_EQ(shown[0]->transform().position(), platform::Vec3(0, 0, 5));
  EXPECT_FALSE(shown[0]->GetComponent<platform::ParticleSystem>()->isPlaying());
  auto again = pool.InstantiateExplosion({9, 9, 9}, 1.0f);
  EXPECT_EQ(again, shown[0]);
  EXPECT_EQ(again->transform().position(), platform::Vec3(9, 9, 9));
  EXPECT_TRUE(again->GetComponent<platform::ParticleSystem>()->isPlaying());
  // Lent again while still active, it becomes active afresh: its sound and
  // its turn run on every loan.
  EXPECT_EQ(again->GetComponent<Shows>()->count, 3) << "made, first loan, second loan";
}

TEST_F(ExplosionPoolTest, APoolOfNoneNeverShowsAnything) {
  auto& pool = MakePool(0);
  EXPECT_FALSE(pool.InstantiateExplosion({0, 0, 0}, 1.0f));
  // Five seconds, longer than a loan, so a copy that was merely out would be back by now.
  engine->RunFrames(20, 0.25f);
  EXPECT_FALSE(pool.InstantiateExplosion({0, 0, 0}, 1.0f));
}

TEST_F(ExplosionPoolTest, ACopyLentBeforeThePoolIsDisabledDoesNotComeBack) {
  auto& pool = MakePool(1);
  ASSERT_TRUE(pool.InstantiateExplosion({0, 0, 0}, 1.0f));
  pool.gameObject().SetActive(false);
  // The 2 s of the loan run out while the pool is disabled, and nothing puts the copy back.
  engine->RunFrames(20, 0.25f);
  // Enabling the pool again neither resumes the lost return nor refills the queue, so this pool of
  // one stays empty.
  pool.gameObject().SetActive(true);
  EXPECT_TRUE(pool.poolQueue().empty());
  EXPECT_FALSE(pool.InstantiateExplosion({0, 0, 0}, 1.0f));
}

}  // namespace
