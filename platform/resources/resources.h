#pragma once
// Resources by path under the asset folder: JSON data assets and text. A path
// names a file without its extension ("Level/Level 3" is Level/Level 3.json).
// A missing or malformed resource throws ResourceError naming the path.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class ResourceError : public std::runtime_error {
 public:
  ResourceError(std::string path, const std::string& what)
      : std::runtime_error("resource \"" + path + "\": " + what), path_(std::move(path)) {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

namespace Resources {
// $TARNFELL_ASSETS, else the folder set with SetRoot, else the build's assets.
std::filesystem::path Root();
void SetRoot(const std::filesystem::path& root);
// The file behind a resource path, or throws when there is none.
std::filesystem::path Locate(std::string_view path);
bool Exists(std::string_view path);
std::string LoadText(std::string_view path);
nlohmann::json LoadJson(std::string_view path);

// A typed data asset: T is read with nlohmann's from_json; a field of the
// wrong kind is reported with the path.
template <class T>
T Load(std::string_view path) {
  const nlohmann::json j = LoadJson(path);
  try {
    return j.get<T>();
  } catch (const nlohmann::json::exception& e) {
    throw ResourceError(std::string(path), e.what());
  }
}
}  // namespace Resources

}  // namespace platform
