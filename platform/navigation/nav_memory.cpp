/*
 * Points the allocation hooks of Detour and Recast at the shared malloc-style functions, dropping
 * their lifetime hints.
 */
#include "platform/navigation/nav_memory.h"

#include <DetourAlloc.h>
#include <RecastAlloc.h>

#include "platform/memory/library_allocation.h"

namespace platform::nav_detail {
namespace {

using memory::AllocateOrHandle;
using memory::Release;

void* DetourAllocate(size_t size, dtAllocHint) { return AllocateOrHandle(size); }
void* RecastAllocate(size_t size, rcAllocHint) { return AllocateOrHandle(size); }

}  // namespace

void RouteNavigationAllocations() {
  // A function-local static is initialised once, even under concurrent calls, so later calls do
  // nothing.
  static const bool routed = [] {
    dtAllocSetCustom(&DetourAllocate, &Release);
    rcAllocSetCustom(&RecastAllocate, &Release);
    return true;
  }();
  (void)routed;
}

}  // namespace platform::nav_detail
