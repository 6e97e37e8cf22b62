#pragma once
// Where UI objects are on screen, read from a `tarnfell --dump` file, so that
// window tests click where the game put them.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tests {

// Window pixels (from the top-left) of the centres of the UI objects whose
// paths end in one of `names`; a name that matches nothing is left out.
std::map<std::string, std::pair<int, int>> UiCentres(const std::filesystem::path& dump,
                                                     const std::vector<std::string>& names, int screenHeight);

}  // namespace tests
