#pragma once
// Tokens that already logged a player in through the browser, by "jti" and
// by signature, each kept until the token expires: a token seen once
// cannot start a second login, even under another login's state. Kept in a
// file when one is given, so that a restart does not forget them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace KeltoServices {

class UsedTokens {
 public:
  // Where the list lives (read at the first use, written at each Remember);
  // an empty path keeps it in memory.
  void SetFile(std::function<std::filesystem::path()> file) { file_ = std::move(file); }
  // Whether `token` (with its verified `payload`) was used before and has
  // not expired since.
  bool Seen(std::string_view token, const nlohmann::json& payload, int64_t now);
  // Keeps `token` until its "exp".
  void Remember(std::string_view token, const nlohmann::json& payload);
  void Clear() {
    until_.clear();
    loadedFrom_.reset();
  }

 private:
  void Load();
  void Save() const;

  std::function<std::filesystem::path()> file_;
  std::optional<std::filesystem::path> loadedFrom_;
  std::map<std::string, double> until_;  // "jti:..." or "sig:..." to exp
};

}  // namespace KeltoServices
