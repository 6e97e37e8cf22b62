#include "platform/navigation/nav_memory.h"

#include <DetourAlloc.h>
#include <RecastAlloc.h>

#include <cstdlib>
#include <new>

namespace platform::nav_detail {
namespace {

void* Allocate(size_t size) {
  for (;;) {
    if (void* p = std::malloc(size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* DetourAllocate(size_t size, dtAllocHint) { return Allocate(size); }
void* RecastAllocate(size_t size, rcAllocHint) { return Allocate(size); }
void Free(void* p) { std::free(p); }

}  // namespace

void RouteNavigationAllocations() {
  static const bool routed = [] {
    dtAllocSetCustom(&DetourAllocate, &Free);
    rcAllocSetCustom(&RecastAllocate, &Free);
    return true;
  }();
  (void)routed;
}

}  // namespace platform::nav_detail
