#pragma once
// Where a program finds the files it ships with, relative to its own
// location, so that an installed copy and a build folder behave alike and
// nothing is found by luck from the source tree:
//
//   <prefix>/bin/tarnfell          the program (a build folder: build/<preset>/bin)
//   <prefix>/lib/tarnfell/*.so     its loadable modules (a build folder keeps them in bin/)
//   <prefix>/share/tarnfell/       its assets (a build folder links them from the source)

#include <filesystem>
#include <string>

namespace platform::install {

// The folder of the running program, or empty where the system cannot say.
std::filesystem::path ProgramFolder();

// The module FILE: <prefix>/lib/tarnfell/FILE when that exists, else beside
// the program; the bare name where the program's folder is unknown.
std::string ModulePath(const std::string& file);

// <prefix>/share/tarnfell, or "assets" where the program's folder is unknown.
std::filesystem::path AssetFolder();

}  // namespace platform::install
