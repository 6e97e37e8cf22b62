#pragma once
// Resources by path under the asset folder: JSON data assets and text. A path
// names a file without its extension ("Level/Level 3" is Level/Level 3.json;
// .json, .txt and .html are tried in that order, then the path as given).
// A missing or malformed resource throws ResourceError naming the path and
// what was wrong.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class ResourceError : public std::runtime_error {
 public:
  enum class Kind {
    BadPath,     // empty, absolute, or leaving the asset folder
    NotFound,    // no file behind the path
    Unreadable,  // the file exists but cannot be read
    Malformed,   // not valid JSON
    WrongShape,  // valid JSON, but not the data asset's fields and types
  };
  ResourceError(std::string path, const std::string& what, Kind kind = Kind::Malformed)
      : std::runtime_error("resource \"" + path + "\": " + what),
        path_(std::move(path)),
        kind_(kind) {}
  const std::string& path() const { return path_; }
  Kind kind() const { return kind_; }

 private:
  std::string path_;
  Kind kind_;
};

namespace Resources {
// The folder set with SetRoot, else $TARNFELL_ASSETS, else the assets shipped
// with the program (platform/install/install_layout.h).
std::filesystem::path Root();
// Overrides the asset folder for the rest of the run; an empty path clears it.
void SetRoot(const std::filesystem::path& root);
// The file behind a resource path, or throws when there is none.
std::filesystem::path Locate(std::string_view path);
bool Exists(std::string_view path);
std::string LoadText(std::string_view path);
nlohmann::json LoadJson(std::string_view path);

// A typed data asset: T is read with nlohmann's from_json; a field of the
// wrong kind is reported with the path (Kind::WrongShape).
template <class T>
T Load(std::string_view path) {
  const nlohmann::json j = LoadJson(path);
  try {
    return j.get<T>();
  } catch (const nlohmann::json::exception& e) {
    throw ResourceError(std::string(path), std::string("not a valid data asset: ") + e.what(),
                        ResourceError::Kind::WrongShape);
  }
}
}  // namespace Resources

}  // namespace platform
