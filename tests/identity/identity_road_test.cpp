// A player's way through the identity integration, in the window with a real
// mouse, against the development stack: the menu's overlay opens the
// development issuer's page in the "browser" (a script that signs in as a
// person would), the bag fills with that player's tokens, a tap on the first
// preview equips its item, and the level played next shows the gun in that
// item's variant.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/settings/settings.h"
#include "tests/common/child_process.h"
#include "tests/common/dump_places.h"
#include "tests/common/scratch.h"
#include "tests/common/x_input.h"
#include "tests/common/xvfb.h"
#include "tests/integration/dev_stack.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kWidth = 540, kHeight = 960;

// The browser: loads the page it is given, submits its form as `player`,
// and follows the issuer's redirect to the game's listener.
constexpr const char* kBrowser = R"py(import re, sys, urllib.parse, urllib.request
url = sys.argv[1]
page = urllib.request.urlopen(url).read().decode()
field = lambda name: re.search('name="%s" value="([^"]*)"' % name, page).group(1).replace('&amp;', '&')
form = urllib.parse.urlencode({'success_url': field('success_url'), 'game_id': field('game_id'), 'player': 'dev'})
class Stop(urllib.request.HTTPRedirectHandler):
    def redirect_request(self, *args): return None
base = url.split('/login/')[0]
try:
    urllib.request.build_opener(Stop).open(base + '/login/', form.encode())
    sys.exit('no redirect')
except urllib.error.HTTPError as e:
    urllib.request.urlopen(e.headers['Location']).read()
)py";

class IdentityRoadTest : public ::testing::Test {
 protected:
  static integration::DevStack& stack() {
    static integration::DevStack s({"node", "identity", "legacy", "analytics"});
    return s;
  }
  IdentityRoadTest() {
    data_ = dir_.path() / "data";
    fs::create_directories(data_);
    platform::SettingsStore(data_ / "settings.db").SetInt("", 3);  // not a first launch
    nlohmann::json config = stack().config();
    config["HttpListenerUrl"] = "http://127.0.0.1:" + std::to_string(tests::FreeLoopbackPort()) + "/auth/";
    std::ofstream(dir_.path() / "kelto.json") << config.dump();
    std::ofstream(dir_.path() / "browser.py") << kBrowser;
    env_ = {"KELTO_CONFIG=" + (dir_.path() / "kelto.json").string(),
            "BROWSER=python3 " + (dir_.path() / "browser.py").string(), "ASAN_OPTIONS=detect_leaks=0"};
  }

  // Window pixels (from the top-left) of the centres of UI objects whose
  // paths end in `names`, from a headless dump of the menu.
  std::map<std::string, std::pair<int, int>> Places(const std::vector<std::string>& names) {
    const fs::path dump = dir_.path() / "menu.json";
    const fs::path scratch = dir_.path() / "dump-data";
    fs::create_directories(scratch);
    platform::SettingsStore(scratch / "settings.db").SetInt("", 3);
    const tests::ChildResult r =
        tests::Child::Start({tests::BinPath("tarnfell").string(), "--headless", "--scene", "Menu", "--frames", "3",
                             "--width", std::to_string(kWidth), "--height", std::to_string(kHeight), "--data-dir",
                             scratch.string(), "--dump", dump.string()},
                            {"BROWSER", "ASAN_OPTIONS=detect_leaks=0"})
            .Wait();
    EXPECT_EQ(r.status, 0) << r.output;
    const auto out = tests::UiCentres(dump, names, kHeight);
    for (const std::string& name : names) EXPECT_TRUE(out.count(name)) << name << " not in the menu";
    return out;
  }

  std::vector<nlohmann::json> Trace(const std::string& event) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir_.path() / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j["event"] == event) out.push_back(std::move(j));
    }
    return out;
  }
  bool Said(const std::string& text) const { return game_.Output().find(text) != std::string::npos; }
  // Repeats `act` every second until `done`, at most `limit`.
  ::testing::AssertionResult Until(const std::string& what, const std::function<bool()>& done,
                                   const std::function<void()>& act, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return ::testing::AssertionSuccess();
      if (!game_.Running()) return ::testing::AssertionFailure() << "the game quit waiting for " << what << "\n" << game_.Output();
      if (act) act();
      std::this_thread::sleep_for(1000ms);
    }
    return ::testing::AssertionFailure() << "no " << what << " after " << limit.count() << " s\n" << game_.Output();
  }

  tests::ScratchDir dir_;
  fs::path data_;
  tests::EnvChanges env_;
  tests::Child game_;
};

TEST_F(IdentityRoadTest, LogInThroughTheIssuersPageEquipAnItemAndPlayWithIt) {
  const auto at = Places({"BagButton", "Slot 0", "CloseInventory", "MenuCanvas/Play"});
  const auto tapAt = [&](const tests::XWindow& w, const std::string& name) {
    const auto [x, y] = at.at(name);
    (void)w.Click(x, y);
  };
  tests::Xvfb x({1280, 1280, 24});
  ASSERT_TRUE(x.Ready());
  game_ = x.Start({tests::BinPath("tarnfell").string(), "--window", "--scene", "Menu", "--width", std::to_string(kWidth),
                   "--height", std::to_string(kHeight), "--data-dir", data_.string(), "--trace",
                   (dir_.path() / "trace.jsonl").string(), "--dump", (dir_.path() / "end.json").string()},
                  env_);
  tests::XWindow w;
  ASSERT_TRUE(tests::XWindow::OfProcess(x, game_, w));

  // Nobody taps: the overlay's own login, the page, the lists. (The event
  // log is read at the end; the game's log says what happens meanwhile.)
  ASSERT_TRUE(Until("the item list", [&] { return Said("[KELTO_MANAGER::ITEMS]</color> - Items data fetched!"); },
                    nullptr, 120s));
  // The bag, then the first preview.
  ASSERT_TRUE(Until("an equipped item", [&] { return Said("[KELTO_MANAGER::EQUIP]</color> - Item equipped"); }, [&] {
    tapAt(w, "BagButton");
    std::this_thread::sleep_for(700ms);
    tapAt(w, "Slot 0");
  }, 60s));
  tapAt(w, "CloseInventory");
  ASSERT_TRUE(Until("the level", [&] { return Said("Loading scene 'Main'"); }, [&] { tapAt(w, "MenuCanvas/Play"); },
                    60s));
  std::this_thread::sleep_for(3s);
  const tests::ChildResult end = game_.Stop();
  ASSERT_EQ(end.status, 0) << end.output;

  const auto& dev = stack().Player("dev");
  ASSERT_EQ(Trace("login").size(), 1u);
  EXPECT_EQ(Trace("login")[0]["name"], "Dev Player");
  EXPECT_EQ(Trace("avatars")[0]["count"], dev["avatars"].size());
  EXPECT_EQ(Trace("items")[0]["count"], dev["items"].size());
  const auto equipped = Trace("equip_item");
  EXPECT_EQ(equipped[0]["token_id"], dev["items"][0]["tokenId"]);
  const std::string element = dev["items"][0]["values"]["classical_element"];
  EXPECT_EQ(equipped[0]["element"], element);

  // In the level, the gun shows that variant and no other.
  std::ifstream in(dir_.path() / "end.json");
  const nlohmann::json scene = nlohmann::json::parse(in);
  std::map<std::string, bool> variants;
  for (const auto& o : scene["objects"]) {
    const std::string path = o["path"];
    for (const char* e : {"Air", "Water", "Fire", "Earth"})
      if (path.size() > 4 && path.find("/Gun/") != std::string::npos &&
          path.compare(path.size() - std::strlen(e) - 1, std::string::npos, std::string("/") + e) == 0)
        variants[e] = o["active"].get<bool>();
  }
  ASSERT_EQ(variants.size(), 4u) << "the gun's four variants";
  for (const auto& [name, active] : variants) EXPECT_EQ(active, name == element) << name;
}

}  // namespace
