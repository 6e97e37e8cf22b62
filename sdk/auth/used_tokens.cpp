/*
 * Remembers spent tokens as a map from key to the time until which each is kept, mirrored in a
 * JSON file. Seen and Remember first load the file if its path has changed; Seen drops outdated
 * entries and looks the token up, and Remember adds it and writes the whole map back. Seen records
 * nothing, so a token counts as used only after Remember.
 */
#include "sdk/auth/used_tokens.h"

#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/auth/token_verifier.h"

namespace KeltoServices {
namespace {

// A match on any one key counts as seen. The token "h.p.s" with the "jti" "7" gives "sig:s" and
// "jti:7"; the prefixes keep the two kinds apart in one map.
std::vector<std::string> Keys(std::string_view token, const nlohmann::json& payload) {
  std::vector<std::string> keys;
  if (const size_t dot = token.rfind('.'); dot != std::string_view::npos)
    keys.push_back("sig:" + std::string(token.substr(dot + 1)));
  if (const auto jti = payload.find("jti"); jti != payload.end() && jti->is_string())
    keys.push_back("jti:" + jti->get<std::string>());
  return keys;
}

}  // namespace

void UsedTokens::Load() {
  const std::filesystem::path file = file_ ? file_() : std::filesystem::path();
  // Before the first load loadedFrom_ is none, which differs even from an empty path.
  if (loadedFrom_ == file) return;
  // Another data folder (tests), or the first use: what that folder holds.
  until_.clear();
  loadedFrom_ = file;
  if (file.empty()) return;
  std::ifstream in(file, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  // Parsed without exceptions: damaged text gives a value that is not an object, and the list
  // stays empty.
  const auto j = nlohmann::json::parse(text.str(), nullptr, false);
  if (!j.is_object()) return;
  for (const auto& [key, exp] : j.items())
    if (exp.is_number()) until_[key] = exp.get<double>();
}

void UsedTokens::Save() const {
  if (!loadedFrom_ || loadedFrom_->empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(loadedFrom_->parent_path(), ec);
  const std::filesystem::path temp = loadedFrom_->string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << nlohmann::json(until_).dump();
    if (!out) return;
  }
  std::filesystem::rename(temp, *loadedFrom_, ec);
}

bool UsedTokens::Seen(std::string_view token, const nlohmann::json& payload, int64_t now) {
  Load();
  // An "exp" of 1000 is stored as 1060 and dropped once now is 1061, while the verifier refuses
  // that token from 1060 on, so by the same clock no entry goes before its token does. The file
  // follows at the next Save.
  for (auto it = until_.begin(); it != until_.end();)
    it = it->second < static_cast<double>(now) ? until_.erase(it) : std::next(it);
  for (const std::string& key : Keys(token, payload))
    if (until_.count(key)) return true;
  return false;
}

void UsedTokens::Remember(std::string_view token, const nlohmann::json& payload) {
  Load();
  const auto exp = payload.find("exp");
  // The verifier requires "exp"; a token without one is kept for good.
  const double until = exp != payload.end() && exp->is_number() ? exp->get<double>() + TokenVerifier::kLeewaySeconds : 1e300;
  for (const std::string& key : Keys(token, payload)) until_[key] = until;
  Save();
}

}  // namespace KeltoServices
