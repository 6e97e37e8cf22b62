/*
 * Works out module and asset paths from where the running code lies on disk. ModulePath and
 * AssetFolder ask in the same order: the shared library's folder, then the prefix set through
 * UseLibraryPrefix, then the program's folder. Failed lookups come back as empty paths, which move
 * the search to the next choice.
 */
#include "platform/install/install_layout.h"

#include <system_error>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace platform::install {
namespace {

// Set before main by the program's own static initialisers.
std::filesystem::path& LibraryPrefix() {
  // Built on first use, so it is ready even for a static initialiser in another source file.
  static std::filesystem::path prefix;
  return prefix;
}

}  // namespace

void UseLibraryPrefix(std::filesystem::path prefix) { LibraryPrefix() = std::move(prefix); }

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path();
}

std::filesystem::path LibraryFolder() {
#ifdef __EMSCRIPTEN__
  return {};
#else
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&LibraryFolder), &info) == 0 || !info.dli_fname ||
      !*info.dli_fname)
    return {};
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::canonical(info.dli_fname, ec);
  if (ec) return {};
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  // When linked into the program, dladdr names the program file itself, which does not count as a
  // library.
  if (!ec && std::filesystem::equivalent(self, program, ec)) return {};
  return self.parent_path();
#endif
}

std::string ModulePath(const std::string& file) {
  if (const std::filesystem::path lib = LibraryFolder(); !lib.empty()) return (lib / "kelto" / file).string();
  if (!LibraryPrefix().empty()) return (LibraryPrefix() / "lib" / "kelto" / file).string();
  const std::filesystem::path folder = ProgramFolder();
  if (folder.empty()) return file;
  const std::filesystem::path installed = folder.parent_path() / "lib" / "tarnfell" / file;
  std::error_code ec;
  // The error_code form makes a failed check count as not found instead of throwing.
  if (std::filesystem::is_regular_file(installed, ec)) return installed.string();
  return (folder / file).string();
}

std::filesystem::path AssetFolder() {
  // A library in /opt/lib gives /opt/share/kelto.
  if (const std::filesystem::path lib = LibraryFolder(); !lib.empty())
    return lib.parent_path() / "share" / "kelto";
  if (!LibraryPrefix().empty()) return LibraryPrefix() / "share" / "kelto";
  const std::filesystem::path folder = ProgramFolder();
  if (folder.empty()) return "assets";
  return folder.parent_path() / "share" / "tarnfell";
}

}  // namespace platform::install
