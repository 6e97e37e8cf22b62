#pragma once
// Moves of boxes in Bullet's dynamic-tree broadphase, done as Bullet does
// them. Internal to platform/physics.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

namespace platform::physics_detail {

// Bullet's lists of the proxies in each stage.
inline void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}

inline void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
  if (item->links[0]) {
    item->links[0]->links[1] = item->links[1];
  } else {
    list = item->links[1];
  }
  if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

// btCollisionWorld::updateSingleAabb for a static object of `world`: the
// same box, and the same trees, stages and counts after it. A box that
// stays within its leaf's (fattened) volume only changes stage here.
// `extent` is the half size of the shape's box as its getAabb works it out
// for the object's rotation (the box about the origin), so that a collider
// that only slides needs no new one.
void MoveStaticBox(btCollisionWorld& world, btDbvtBroadphase& broadphase, btCollisionObject& object,
                   const btVector3& extent);

}  // namespace platform::physics_detail
