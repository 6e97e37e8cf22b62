// The libraries the tarnfell program loads: a headless run none of the
// window, sound and text ones (they come with the desktop module, loaded
// only when a window opens), nor libcurl (loaded at the first transfer),
// Crypto++ (at the first hash) or cpp-httplib (when a login listens); and a
// window without the module says so.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/common/child_process.h"
#include "tests/common/scratch.h"

namespace {

namespace fs = std::filesystem;

std::string Tarnfell() { return TF_TARNFELL_PROGRAM; }

TEST(ProgramLibraries, AHeadlessRunLoadsNoDesktopOrNetworkLibrary) {
  tests::ScratchDir data;
  // The dynamic loader names every library it maps.
  const tests::ChildResult r =
      tests::Child::Start({Tarnfell(), "--headless", "--frames", "30", "--data-dir", data.path().string()},
                          {"LD_DEBUG=files", "ASAN_OPTIONS=detect_leaks=0"})
          .Wait();
  ASSERT_EQ(0, r.status) << r.output;
  ASSERT_NE(std::string::npos, r.output.find("libstdc++")) << "no loader trace:\n" << r.output;
  for (const char* library : {"libtarnfell-desktop", "libSDL2", "libGL", "libX11", "libasound", "libpulse",
                              "libfreetype", "libfluidsynth", "libcurl", "libcrypto++",
                              "libcpp-httplib", "libssl"})
    EXPECT_EQ(std::string::npos, r.output.find(library)) << library;
}

TEST(ProgramLibraries, AWindowWithoutTheDesktopModuleNamesIt) {
  // The program alone in a folder: the module it looks for beside itself is not there.
  tests::ScratchDir dir;
  const fs::path program = tests::PlaceAlone(Tarnfell(), dir.path());
  const tests::ChildResult r =
      tests::Child::Start({program.string(), "--window", "--frames", "1", "--data-dir", dir.path().string()},
                          {"ASAN_OPTIONS=detect_leaks=0"})
          .Wait();
  EXPECT_EQ(1, r.status) << r.output;
  const std::string module = (dir.path() / "libtarnfell-desktop.so").string();
  EXPECT_NE(std::string::npos,
            r.output.find("tarnfell: cannot open a window: cannot load the desktop module " + module + ": "))
      << r.output;
  EXPECT_NE(std::string::npos, r.output.find("No such file")) << r.output;
}

}  // namespace
