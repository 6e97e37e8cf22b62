#include "platform/physics/broadphase_moves.h"

namespace platform::physics_detail {

void MoveStaticBox(btCollisionWorld& world, btDbvtBroadphase& bp, btCollisionObject& object,
                   const btVector3& extent) {
  // The shapes' getAabb put the box at the origin this way.
  const btVector3& origin = object.getWorldTransform().getOrigin();
  btVector3 lo = origin - extent, hi = origin + extent;
  // Padded for contact thresholds, as Bullet's own update does.
  const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  lo -= pad;
  hi += pad;
  auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
  if (proxy->stage == btDbvtBroadphase::STAGECOUNT ||
      !proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi))) {
    bp.setAabb(proxy, lo, hi, world.getDispatcher());
    return;
  }
  // What btDbvtBroadphase::setAabb does for a box that its leaf still holds.
  ++bp.m_updates_call;
  ListRemove(proxy, bp.m_stageRoots[proxy->stage]);
  proxy->m_aabbMin = lo;
  proxy->m_aabbMax = hi;
  proxy->stage = bp.m_stageCurrent;
  ListAppend(proxy, bp.m_stageRoots[bp.m_stageCurrent]);
}

}  // namespace platform::physics_detail
