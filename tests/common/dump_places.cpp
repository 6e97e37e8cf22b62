/*
 * Parses a JSON dump and maps each requested name to the centre of a UI object whose path ends
 * with it, turning bottom-up y into top-down rows.
 */
#include "tests/common/dump_places.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace tests {

std::map<std::string, std::pair<int, int>> UiCentres(const std::filesystem::path& dump,
                                                     const std::vector<std::string>& names, int screenHeight) {
  std::ifstream in(dump);
  const nlohmann::json j = nlohmann::json::parse(in);
  std::map<std::string, std::pair<int, int>> out;
  for (const auto& o : j["objects"]) {
    if (!o.contains("ui")) continue;
    const std::string path = o["path"];
    for (const std::string& name : names) {
      if (path.size() < name.size() || path.compare(path.size() - name.size(), name.size(), name) != 0) continue;
      const auto& rect = o["ui"]["rect"];
      const float cx = rect[0].get<float>() + rect[2].get<float>() / 2;
      const float cy = rect[1].get<float>() + rect[3].get<float>() / 2;
      // With screenHeight 720, rect {100, 50, 40, 20} has its centre at (120, 60) and gives (120,
      // 659). A later match for the same name replaces this one.
      out[name] = {static_cast<int>(cx), screenHeight - 1 - static_cast<int>(cy)};
    }
  }
  return out;
}

}  // namespace tests
