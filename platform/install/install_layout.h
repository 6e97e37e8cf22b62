#pragma once
// Where a program finds the files it ships with, relative to its own
// location, so that an installed copy and a build folder behave alike and
// nothing is found by luck from the source tree:
//
//   <prefix>/bin/tarnfell          the program (a build folder: build/<preset>/bin)
//   <prefix>/lib/tarnfell/*.so     its loadable modules (a build folder keeps them in bin/)
//   <prefix>/share/tarnfell/       its assets (a build folder links them from the source)
//
// Code built into a shared library (libkelto) finds its own files relative
// to the library instead, whatever program loaded it:
//
//   <prefix>/lib/libkelto.so.1     the library
//   <prefix>/lib/kelto/*.so        its loadable modules
//   <prefix>/share/kelto/          its data

#include <filesystem>
#include <string>

namespace platform::install {

// The folder of the running program, or empty where the system cannot say.
std::filesystem::path ProgramFolder();

// The folder of the shared library this code was loaded from; empty when it
// is linked into the program itself.
std::filesystem::path LibraryFolder();

// The prefix a program that links the library statically was built
// against; it stands in for the shared library's own place. Empty resets.
void UseLibraryPrefix(std::filesystem::path prefix);

// The module FILE: in a shared library <libdir>/kelto/FILE; else
// <prefix>/lib/kelto/FILE after UseLibraryPrefix; else
// <prefix>/lib/tarnfell/FILE when that exists, else beside the program; the
// bare name where the program's folder is unknown.
std::string ModulePath(const std::string& file);

// In a shared library <libdir>/../share/kelto (for a static one, that of
// UseLibraryPrefix); else <prefix>/share/tarnfell,
// or "assets" where the program's folder is unknown.
std::filesystem::path AssetFolder();

}  // namespace platform::install
