#pragma once
// Recast and Detour allocate through malloc and some of their constructors
// assert on what they get, so a machine out of memory would abort inside
// them. This routes their allocations through the program's new handler
// instead (which may end the run with a clear line), or std::bad_alloc.

namespace platform::nav_detail {

// Once per process, before the libraries' first allocation.
void RouteNavigationAllocations();

}  // namespace platform::nav_detail
