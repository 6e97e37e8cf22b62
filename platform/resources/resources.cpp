#include "platform/resources/resources.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace platform::Resources {
namespace {
std::mutex g_mutex;
std::filesystem::path g_root;

// Resource paths are relative and stay inside the asset folder.
void CheckPath(std::string_view path) {
  if (path.empty()) throw ResourceError(std::string(path), "empty path");
  const std::filesystem::path p{std::string(path)};
  if (p.is_absolute()) throw ResourceError(std::string(path), "absolute paths are not resources");
  for (const auto& part : p)
    if (part == "..") throw ResourceError(std::string(path), "path leaves the asset folder");
}
}  // namespace

std::filesystem::path Root() {
  if (const char* env = std::getenv("TARNFELL_ASSETS"); env && *env) return env;
  std::lock_guard lock(g_mutex);
  if (!g_root.empty()) return g_root;
#ifdef TARNFELL_ASSET_DIR
  return TARNFELL_ASSET_DIR;
#else
  return "assets";
#endif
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
    candidate += ext;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  throw ResourceError(std::string(path), "not found under " + Root().string());
}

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
  if (!in) throw ResourceError(std::string(path), "cannot be read");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

nlohmann::json LoadJson(std::string_view path) {
  const std::string text = LoadText(path);
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw ResourceError(std::string(path), std::string("malformed JSON: ") + e.what());
  }
}

}  // namespace platform::Resources
