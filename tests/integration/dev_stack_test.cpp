// The fixture itself: a stack that cannot start leaves nothing behind.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/integration/dev_stack.h"

namespace {

// The prefix must match the folder name the DevStack constructor builds. Including the process id
// leaves out the folders of tests running in parallel.
int FoldersOfThisProcess() {
  const std::string prefix = "tarnfell-devstack-" + std::to_string(getpid()) + "-";
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
    if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
  return n;
}

TEST(DevStackFixture, AStackThatFailsToStartRemovesItsFolder) {
  // Compared with a count taken beforehand, since another stack of this process may own a folder.
  const int before = FoldersOfThisProcess();
  try {
    integration::DevStack stack({"no-such-part"});
    FAIL() << "a stack with an unknown part started";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no-such-part"), std::string::npos) << e.what();
  }
  EXPECT_EQ(FoldersOfThisProcess(), before);
}

}  // namespace
