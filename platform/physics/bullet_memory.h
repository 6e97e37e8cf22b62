#pragma once
// Bullet allocates through malloc and uses what it gets unchecked, so a
// machine out of memory would crash inside it. This routes its allocations
// through the program's new handler instead (which may end the run with a
// clear line), or std::bad_alloc.

namespace platform::physics_detail {

// Once per process, before Bullet's first allocation; later calls do nothing.
void RouteBulletAllocations();

}  // namespace platform::physics_detail
