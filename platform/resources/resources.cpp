/*
 * Turns a resource path into a file under the asset folder and reads it as text or JSON. Loading
 * runs as a chain: LoadJson takes its text from LoadText, which gets its file from Locate, and
 * Locate checks the path's form before it looks at the disk. The root is looked up anew on each
 * call, so a later SetRoot affects the calls after it.
 */
#include "platform/resources/resources.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/install/install_layout.h"

namespace platform::Resources {
namespace {
std::mutex g_mutex;
std::filesystem::path g_root;

// Resource paths are relative and stay inside the asset folder.
void CheckPath(std::string_view path) {
  using Kind = ResourceError::Kind;
  if (path.empty()) throw ResourceError(std::string(path), "empty path", Kind::BadPath);
  if (path.find('\0') != std::string_view::npos)
    throw ResourceError(std::string(path), "path contains a NUL byte", Kind::BadPath);
  const std::filesystem::path p{std::string(path)};
  // The root name test also refuses a Windows path such as "C:x", which has a drive but is not
  // absolute.
  if (p.is_absolute() || p.has_root_name())
    throw ResourceError(std::string(path), "absolute paths are not resources", Kind::BadPath);
  // Whole components are compared: "a..b" passes, while "a/../b" is refused although it would end
  // inside.
  for (const auto& part : p)
    if (part == "..")
      throw ResourceError(std::string(path), "path leaves the asset folder", Kind::BadPath);
}
}  // namespace

std::filesystem::path Root() {
  {
    std::lock_guard lock(g_mutex);
    if (!g_root.empty()) return g_root;
  }
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("TARNFELL_ASSETS"); env && *env) return env;
  return install::AssetFolder();
}

void SetRoot(const std::filesystem::path& root) {
  std::lock_guard lock(g_mutex);
  g_root = root;
}

std::filesystem::path Locate(std::string_view path) {
  CheckPath(path);
  const std::filesystem::path base = Root() / std::string(path);
  for (const char* ext : {".json", ".txt", ".html", ""}) {
    std::filesystem::path candidate = base;
    // Appends to the name without replacing anything: "v1.2" becomes "v1.2.json".
    candidate += ext;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(candidate, ec)) continue;
    // A link inside the folder must not lead out of it either.
    std::error_code ec1, ec2;
    const auto real = std::filesystem::weakly_canonical(candidate, ec1);
    // The root is resolved too, so an asset folder that is itself reached through a link still
    // matches its files.
    const auto root = std::filesystem::weakly_canonical(Root(), ec2);
    if (!ec1 && !ec2) {
      const auto rel = real.lexically_relative(root);
      if (rel.empty() || *rel.begin() == "..")
        throw ResourceError(std::string(path), "path leaves the asset folder",
                            ResourceError::Kind::BadPath);
    }
    return candidate;
  }
  throw ResourceError(std::string(path), "not found under " + Root().string(),
                      ResourceError::Kind::NotFound);
}

// A badly formed path also gives false. The file is not opened, so true does not promise that it
// can be read.
bool Exists(std::string_view path) {
  try {
    Locate(path);
    return true;
  } catch (const ResourceError&) {
    return false;
  }
}

std::string LoadText(std::string_view path) {
  const auto file = Locate(path);
  std::ifstream in(file, std::ios::binary);
  if (!in)
    throw ResourceError(std::string(path), "cannot be read: " + file.string(),
                        ResourceError::Kind::Unreadable);
  std::ostringstream ss;
  // An empty file inserts nothing and gives an empty string, not an error.
  ss << in.rdbuf();
  if (in.bad())
    throw ResourceError(std::string(path), "cannot be read: " + file.string(),
                        ResourceError::Kind::Unreadable);
  return ss.str();
}

nlohmann::json LoadJson(std::string_view path) {
  const std::string text = LoadText(path);
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors and numbers out of range alike.
    throw ResourceError(std::string(path), std::string("malformed JSON: ") + e.what(),
                        ResourceError::Kind::Malformed);
  }
}

}  // namespace platform::Resources
