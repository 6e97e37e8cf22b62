#pragma once
// Allocation for the C++ libraries behind platform/ that take malloc-style
// hooks (Bullet, Recast, Detour): a failure runs the program's new handler, as
// operator new does, so that running out of memory inside them reaches the
// same "out of memory while …" line instead of a crash or an assert.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace platform::memory {

inline void* AllocateOrHandle(std::size_t size) {
  for (;;) {
    if (void* p = std::malloc(size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

inline void Release(void* p) { std::free(p); }

}  // namespace platform::memory
