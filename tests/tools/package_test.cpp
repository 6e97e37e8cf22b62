// The game as a user installs it: `cmake --install` into a scratch prefix, the
// installed programs run from there with nothing of the source tree to lean
// on, and the Debian package that CPack makes passes lintian.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/child_process.h"
#include "tests/common/scratch.h"
#include "tests/common/xvfb.h"

namespace {

namespace fs = std::filesystem;

fs::path BuildDir() { return tests::BinPath("tarnfell").parent_path().parent_path(); }

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Children see no asset or data folder of the test run.
const tests::EnvChanges kPlainEnv{"TARNFELL_ASSETS", "TARNFELL_DATA_DIR", "TARNFELL_CACHE_DIR=off", "KELTO_CONFIG"};

class InstalledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    const tests::ChildResult r = tests::Child::Start({"cmake", "--install", BuildDir().string(), "--prefix",
                                                      prefix().string(), "--component", "game"})
                                     .Wait();
    ASSERT_EQ(r.status, 0) << r.output;
  }
  fs::path prefix() const { return dir_.path() / "usr"; }
  fs::path data() const { return dir_.path() / "data"; }

  tests::ScratchDir dir_;
};

TEST_F(InstalledGame, PutsEachFileWhereTheDesktopLooksForIt) {
  for (const char* file : {"bin/tarnfell", "bin/kelto", "lib/tarnfell/libtarnfell-desktop.so",
                           "lib/tarnfell/libtarnfell-loopback.so", "lib/tarnfell/libtarnfell-keccak.so",
                           "share/tarnfell/Level/Level 1.json", "share/tarnfell/Gun/AR.json",
                           "share/applications/tarnfell.desktop", "share/icons/hicolor/scalable/apps/tarnfell.svg",
                           "share/man/man6/tarnfell.6.gz", "share/man/man1/kelto.1.gz",
                           "share/doc/tarnfell/copyright", "share/doc/tarnfell/changelog.gz"})
    EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file;
  // The modules are loaded from lib/tarnfell, not beside the programs.
  EXPECT_FALSE(fs::exists(prefix() / "bin/libtarnfell-desktop.so"));
}

TEST_F(InstalledGame, DesktopEntryIsValidAndOpensTarnfellLinks) {
  const fs::path entry = prefix() / "share/applications/tarnfell.desktop";
  const std::string text = Slurp(entry);
  EXPECT_NE(text.find("MimeType=x-scheme-handler/tarnfell;"), std::string::npos);
  EXPECT_NE(text.find("Exec=tarnfell --window %u"), std::string::npos);
  const tests::ChildResult r = tests::Child::Start({"desktop-file-validate", entry.string()}).Wait();
  EXPECT_EQ(r.status, 0) << r.output;
}

// Finding the source tree's assets by its absolute path would work on the
// build machine and nowhere else.
TEST_F(InstalledGame, HoldsNoPathIntoTheSourceOrBuildTree) {
  const std::string source = tests::SourcePath("").lexically_normal().string();
  const std::string build = BuildDir().lexically_normal().string();
  for (const char* file : {"bin/tarnfell", "bin/kelto", "lib/tarnfell/libtarnfell-desktop.so"}) {
    const std::string bytes = Slurp(prefix() / file);
    EXPECT_EQ(bytes.find(source + "assets"), std::string::npos) << file;
    EXPECT_EQ(bytes.find(build + "/bin"), std::string::npos) << file;
  }
}

TEST_F(InstalledGame, PlaysALevelHeadlessFromThePrefix) {
  const tests::ChildResult r =
      tests::Child::Start({(prefix() / "bin/tarnfell").string(), "--headless", "--autopilot", "--data-dir",
                           data().string()},
                          kPlainEnv)
          .Wait();
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("result: You Win"), std::string::npos) << r.output;
}

TEST_F(InstalledGame, DrawsTheMenuInAWindowWithItsModules) {
  tests::Xvfb& x = tests::Xvfb::Shared();
  ASSERT_TRUE(x.Ready());
  const fs::path shot = dir_.path() / "menu.png";
  // Under the sanitizers, Mesa keeps allocations to exit and is unloaded before
  // the leak check can name them: no leak check for the windowed child.
  tests::EnvChanges env = kPlainEnv;
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  const tests::ChildResult r = x.Run({(prefix() / "bin/tarnfell").string(), "--scene", "Menu", "--frames", "10",
                                      "--screenshot", shot.string(), "--data-dir", data().string()},
                                     env);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_GT(fs::file_size(shot), 1000u);
}

TEST(DebianPackage, IsBuiltWithItsDependenciesAndPassesLintian) {
  tests::ScratchDir out;
  const tests::ChildResult packed =
      tests::Child::Start({"cpack", "-G", "DEB", "--config", (BuildDir() / "CPackConfig.cmake").string(), "-B",
                           out.path().string()})
          .Wait();
  ASSERT_EQ(packed.status, 0) << packed.output;
  fs::path deb;
  // The Kelto library's packages come out beside it.
  for (const auto& e : fs::directory_iterator(out.path()))
    if (e.path().extension() == ".deb" && e.path().filename().string().rfind("tarnfell_", 0) == 0) deb = e.path();
  ASSERT_FALSE(deb.empty()) << packed.output;
  EXPECT_NE(deb.filename().string().find("_amd64.deb"), std::string::npos) << deb;

  const tests::ChildResult depends = tests::Child::Start({"dpkg-deb", "--field", deb.string(), "Depends"}).Wait();
  ASSERT_EQ(depends.status, 0) << depends.output;
  // From dpkg-shlibdeps, reading the programs and the modules, and the two
  // that are only opened at run time.
  for (const char* package : {"fonts-dejavu-core", "libcurl4", "libgl1", "libsdl2-2.0-0", "libbullet", "libsqlite3-0"})
    EXPECT_NE(depends.output.find(package), std::string::npos) << package << " in " << depends.output;

  const tests::ChildResult lint = tests::Child::Start({"lintian", "--tag-display-limit", "0", deb.string()}).Wait();
  std::istringstream lines(lint.output);
  for (std::string line; std::getline(lines, line);) EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
}

}  // namespace
