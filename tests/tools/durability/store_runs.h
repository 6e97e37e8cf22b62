#pragma once
// Runs of the real `tarnfell` that end a level or make a purchase, and the
// progress they leave in a data folder, for the tests that kill, starve and
// damage the store around them.

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/settings/settings.h"
#include "tests/common/child_process.h"
#include "tests/common/dump_places.h"
#include "tests/common/scratch.h"

namespace tests {

// What the tests compare: the progress keys a level end or a purchase writes.
struct Progress {
  int level = -1, coin = -1, damage = -1;
  bool operator==(const Progress&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Progress& p) {
  return out << "{level " << p.level << ", coins " << p.coin << ", ARDamage " << p.damage << "}";
}

// Read through a fresh store, which checks the whole file as it opens.
inline Progress ReadProgress(const std::filesystem::path& dir) {
  platform::SettingsStore store(dir / "settings.db");
  return {store.GetInt("", -1), store.GetInt("Coin", -1), store.GetInt("ARDamage", -1)};
}

inline void Seed(const std::filesystem::path& dir, int level, int coin) {
  platform::SettingsStore store(dir / "settings.db");
  store.Commit(platform::SettingsStore::Batch().SetInt("", level).SetInt("Coin", coin));
}

inline std::string Tarnfell() { return BinPath("tarnfell").string(); }

// A level played to its end by the autopilot: a win with seed 7.
inline std::vector<std::string> LevelEnd(const std::filesystem::path& dir) {
  return {Tarnfell(), "--headless", "--data-dir", dir.string(), "--seed", "7", "--autopilot"};
}

// The menu with a script that answers the login card "Not now", then taps
// the menu strip's Damage button (the AR's) once. The places come from a dump of the menu.
class PurchaseScript {
 public:
  explicit PurchaseScript(const std::filesystem::path& scratch) : file_(scratch / "buy.jsonl") {
    const auto dumpDir = scratch / "dump-data";
    Seed(dumpDir, 6, 400);
    const auto dump = scratch / "menu.json";
    const ChildResult r = Child::Start({Tarnfell(), "--headless", "--scene", "Menu", "--frames", "3", "--data-dir",
                                        dumpDir.string(), "--dump", dump.string()})
                              .Wait();
    error_ = r.status == 0 ? "" : r.output;
    const auto at = UiCentres(dump, {"OverlayNotNow", "MenuCanvas/Upgrades/Row Damage/Content/Buy"}, kHeight);
    if (at.size() != 2) {
      error_ += "the menu's dump has no \"Not now\" or no Damage button";
      return;
    }
    std::ofstream out(file_);
    int frame = 5;
    for (const char* name : {"OverlayNotNow", "MenuCanvas/Upgrades/Row Damage/Content/Buy"}) {
      const auto [x, y] = at.at(name);
      const int up = kHeight - 1 - y;  // the script counts from the bottom
      out << R"({"frame": )" << frame << R"(, "x": )" << x << R"(, "y": )" << up << R"(, "down": true})" << "\n"
          << R"({"frame": )" << frame + 1 << R"(, "x": )" << x << R"(, "y": )" << up << R"(, "down": false})" << "\n";
      frame += 5;
    }
  }
  // Why the script could not be made; empty when it was.
  const std::string& error() const { return error_; }

  std::vector<std::string> Args(const std::filesystem::path& dir) const {
    return {Tarnfell(), "--headless", "--scene", "Menu", "--frames", "20", "--data-dir", dir.string(), "--input",
            file_.string()};
  }

 private:
  static constexpr int kHeight = 540;  // the headless screen
  std::filesystem::path file_;
  std::string error_;
};

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace tests
