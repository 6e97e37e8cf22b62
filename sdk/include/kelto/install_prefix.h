#pragma once
/// @file
/// Where the library's data and modules are, for a program that links the
/// static library.

namespace kelto {

/// Makes `prefix` (an install prefix: `prefix`/share/kelto, `prefix`/lib/kelto)
/// the place of the library's data and modules when the library is linked
/// into the program itself; the shared library finds them beside itself and
/// ignores it. The static library's CMake target defines
/// KELTO_INSTALL_PREFIX, and including this header then calls it before main.
void UseInstallPrefix(const char* prefix);

}  // namespace kelto

#ifdef KELTO_INSTALL_PREFIX
namespace kelto::detail {
inline const bool installPrefixUsed = (UseInstallPrefix(KELTO_INSTALL_PREFIX), true);
}  // namespace kelto::detail
#endif
