/*
 * Gives a test its own surroundings: a free port, a temporary folder used as the data folder, and
 * paths to programs and sources. ScratchData relies on member order: dir_ exists before its
 * constructor body sets the data folder, and is removed only after its destructor body has unset
 * it.
 */
#include "tests/common/scratch.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <stdexcept>

#include "platform/settings/data_folder.h"
#include "platform/settings/settings.h"

namespace tests {

int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  // The port in `a` is still 0, which lets the kernel choose one; getsockname then reads the
  // choice back.
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

ScratchDir::ScratchDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (int i = 0; i < 100; ++i) {
    auto p = base / ("tarnfell-test-" + std::to_string(rd()) + std::to_string(i));
    // False means the name is already taken, so the loop tries another; other errors throw.
    if (std::filesystem::create_directory(p)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot make a scratch folder");
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

ScratchData::ScratchData() {
  platform::ResetSettings();
  platform::SetDataFolder(dir_.path());
}

ScratchData::~ScratchData() {
  platform::ResetSettings();
  platform::SetDataFolder({});
}

std::filesystem::path BinPath(const std::string& program) {
  // A variable that is set but empty counts as unset, and the compiled-in folder is used.
  const char* bin = std::getenv("TARNFELL_BIN");
  return std::filesystem::path(bin && *bin ? bin : TARNFELL_TEST_BIN_DIR) / program;
}

std::filesystem::path PlaceAlone(const std::filesystem::path& program, const std::filesystem::path& dir) {
  const std::filesystem::path alone = dir / program.filename();
  std::error_code ec;
  std::filesystem::create_hard_link(program, alone, ec);
  // Hard links cannot cross file systems, so a failed link becomes a copy, which throws if it
  // fails too.
  if (ec) std::filesystem::copy_file(program, alone);
  return alone;
}

std::filesystem::path SourcePath(const std::string& relative) {
  const char* src = std::getenv("TARNFELL_SOURCE");
  return std::filesystem::path(src && *src ? src : TARNFELL_TEST_SOURCE_DIR) / relative;
}

}  // namespace tests
