// Bullet's broadphase pass with a smaller search for new pairs (see world.h).

#include <algorithm>
#include <array>

#include "platform/physics/broadphase_moves.h"
#include "platform/physics/settings.h"
#include "platform/physics/world.h"

namespace platform::physics_detail {
namespace {

struct PairWith final : btDbvt::ICollide {
  btDbvtBroadphase& broadphase;
  btDbvtProxy* self;
  PairWith(btDbvtBroadphase& b, btDbvtProxy* s) : broadphase(b), self(s) {}
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btDbvtProxy*>(leaf->data);
    if (other == self) return;
    broadphase.m_paircache->addOverlappingPair(self, other);
    ++broadphase.m_newpairs;
  }
};

}  // namespace

bool SearchPairs(btDbvtBroadphase& bp, btDispatcher* dispatcher, const std::vector<Body*>& bodies,
                 std::vector<btDbvtProxy*>& askers) {
  // The layer set apart from itself that holds the most proxies: no pair of
  // two of them passes the filter, so the others are enough to ask.
  std::array<int, Layers::kCount> count{};
  int proxies = 0;
  for (const Body* b : bodies) {
    if (!b->bt->getBroadphaseHandle()) continue;
    ++proxies;
    const int layer = b->object->layer();
    if (layer >= 0 && layer < Layers::kCount) ++count[layer];
  }
  int alone = -1;
  for (int l = 0; l < Layers::kCount; ++l)
    if (count[l] > 0 && LayersIgnored(l, l) && (alone < 0 || count[l] > count[alone])) alone = l;
  // Many askers cost more than one search of the trees against each other.
  if (alone < 0 || 2 * (proxies - count[alone]) > proxies) return false;
  askers.clear();
  for (const Body* b : bodies) {
    auto* p = static_cast<btDbvtProxy*>(b->bt->getBroadphaseHandle());
    if (p && b->object->layer() != alone) askers.push_back(p);
  }

  constexpr int kFixed = btDbvtBroadphase::STAGECOUNT;
  // The upkeep of the trees as btDbvtBroadphase::collide does it: the same
  // boxes in the same sets, so that the same pairs are found.
  bp.m_sets[0].optimizeIncremental(1 + (bp.m_sets[0].m_leaves * bp.m_dupdates) / 100);
  if (bp.m_fixedleft) {
    const int passes = 1 + (bp.m_sets[1].m_leaves * bp.m_fupdates) / 100;
    bp.m_sets[1].optimizeIncremental(passes);
    bp.m_fixedleft = std::max(0, bp.m_fixedleft - passes);
  }
  bp.m_stageCurrent = (bp.m_stageCurrent + 1) % btDbvtBroadphase::STAGECOUNT;
  if (btDbvtProxy* current = bp.m_stageRoots[bp.m_stageCurrent]) {
    // Proxies that have stood still through the stages join the fixed set.
    do {
      btDbvtProxy* next = current->links[1];
      ListRemove(current, bp.m_stageRoots[current->stage]);
      ListAppend(current, bp.m_stageRoots[kFixed]);
      bp.m_sets[0].remove(current->leaf);
      const btDbvtVolume box = btDbvtVolume::FromMM(current->m_aabbMin, current->m_aabbMax);
      current->leaf = bp.m_sets[1].insert(box, current);
      current->stage = kFixed;
      current = next;
    } while (current);
    bp.m_fixedleft = bp.m_sets[1].m_leaves;
    bp.m_needcleanup = true;
  }

  // Bullet's search meets every moved (set 0) box with all others; here each
  // asker meets the moved boxes, and a moved asker the still ones too.
  for (btDbvtProxy* self : askers) {
    PairWith with(bp, self);
    bp.m_sets[0].collideTV(bp.m_sets[0].m_root, self->leaf->volume, with);
    if (self->stage != kFixed) bp.m_sets[1].collideTV(bp.m_sets[1].m_root, self->leaf->volume, with);
  }

  // Pairs whose boxes have come apart go, all of them at once.
  if (bp.m_needcleanup) {
    btBroadphasePairArray& pairs = bp.m_paircache->getOverlappingPairArray();
    for (int i = pairs.size() - 1; i >= 0; --i) {
      auto* a = static_cast<btDbvtProxy*>(pairs[i].m_pProxy0);
      auto* b = static_cast<btDbvtProxy*>(pairs[i].m_pProxy1);
      if (!Intersect(a->leaf->volume, b->leaf->volume)) bp.m_paircache->removeOverlappingPair(a, b, dispatcher);
    }
    bp.m_cid = 0;
  }
  ++bp.m_pid;
  bp.m_newpairs = 1;
  bp.m_needcleanup = false;
  bp.m_updates_ratio = bp.m_updates_call > 0 ? bp.m_updates_done / static_cast<btScalar>(bp.m_updates_call) : 0;
  bp.m_updates_done /= 2;
  bp.m_updates_call /= 2;
  return true;
}

}  // namespace platform::physics_detail
