// The desktop module: loaded only when asked, and a load that fails says
// which file and why.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/desktop/desktop_module.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_loop.h"
#include "platform/haptics/haptics.h"
#include "tests/common/scratch.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// Whether a file whose name contains `name` is mapped into this process.
bool Mapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(name) != std::string::npos) return true;
  return false;
}

TEST(DesktopModule, HeadlessWorkMapsNoDesktopLibraryUntilTheModuleIsAsked) {
  // This program links the window, sound and haptics layers, as the game does.
  ASSERT_FALSE(Mapped("libtarnfell-desktop")) << "something loaded the module before the test";
  {
    Engine engine;
    AudioSystem audio(engine, AudioSystem::Mode::Silent);
    Haptics::MediumImpact();
    RunHeadless(engine, 10, 1.0f / 60.0f);
  }
  for (const char* library : {"libSDL2", "libtarnfell-desktop"}) EXPECT_FALSE(Mapped(library)) << library;

  std::string error;
  const desktop::Api* api = desktop::Module(&error);
  ASSERT_NE(nullptr, api) << error;
  EXPECT_EQ(desktop::kApiVersion, api->version);
  EXPECT_EQ(api, desktop::Module(nullptr));
  for (const char* library : {"libtarnfell-desktop", "libSDL2-2.0", "libSDL2_mixer", "libSDL2_ttf"})
    EXPECT_TRUE(Mapped(library)) << library;
  // Beside the program, where the build puts it.
  EXPECT_EQ(fs::read_symlink("/proc/self/exe").parent_path() / desktop::kModuleFile, fs::path(desktop::ModulePath()));
}

TEST(DesktopModule, ALoadThatFailsNamesTheFileAndWhy) {
  tests::ScratchDir dir;
  const fs::path text = dir.path() / "text.so";
  std::ofstream(text) << std::string(200, 'x');
  const struct {
    const char* what;
    std::string path;
    std::string why;
  } cases[] = {
      {"missing", (dir.path() / "libtarnfell-desktop.so").string(), "No such file"},
      {"not a library", text.string(), "invalid ELF header"},
      {"no entry point", TF_MODULE_WITHOUT_ENTRY, "undefined symbol: tarnfell_desktop_api"},
      {"another version", TF_MODULE_OF_ANOTHER_VERSION, "another build (table version 999, this program needs"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(nullptr, desktop::Load(c.path, &error)) << c.what;
    EXPECT_NE(std::string::npos, error.find("cannot load the desktop module " + c.path + ": ")) << c.what << ": " << error;
    EXPECT_NE(std::string::npos, error.find(c.why)) << c.what << ": " << error;
  }
}

}  // namespace
