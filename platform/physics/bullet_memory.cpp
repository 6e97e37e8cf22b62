/*
 * Gives Bullet the program's allocate and release functions as a pair, from a static initializer
 * that runs once.
 */
#include "platform/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include "platform/memory/library_allocation.h"

namespace platform::physics_detail {

void RouteBulletAllocations() {
  static const bool routed = [] {
    btAlignedAllocSetCustom(&memory::AllocateOrHandle, &memory::Release);
    return true;
  }();
  (void)routed;
}

}  // namespace platform::physics_detail
