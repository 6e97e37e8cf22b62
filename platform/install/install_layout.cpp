#include "platform/install/install_layout.h"

#include <system_error>

namespace platform::install {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path();
}

std::string ModulePath(const std::string& file) {
  const std::filesystem::path folder = ProgramFolder();
  if (folder.empty()) return file;
  const std::filesystem::path installed = folder.parent_path() / "lib" / "tarnfell" / file;
  std::error_code ec;
  if (std::filesystem::is_regular_file(installed, ec)) return installed.string();
  return (folder / file).string();
}

std::filesystem::path AssetFolder() {
  const std::filesystem::path folder = ProgramFolder();
  if (folder.empty()) return "assets";
  return folder.parent_path() / "share" / "tarnfell";
}

}  // namespace platform::install
