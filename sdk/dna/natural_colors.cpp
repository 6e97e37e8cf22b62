/*
 * Serves three fixed palettes through two shared helpers, one drawing an entry at random and one
 * finding an entry by its text. Both end in the same parse step, which adds the "#" that the
 * tables leave out. Each table is a function-local static, built on first use and then handed out
 * by reference.
 */
#include "sdk/dna/natural_colors.h"

#include <cctype>

#include "platform/engine/random.h"
#include "sdk/dna/html_color.h"

namespace {

platform::Color Parse(const std::string& entry) {
  // An entry that does not parse turns into the clear colour instead of an error, the same result
  // ByString gives for no match.
  return KeltoUtils::ParseHtmlColor("#" + entry).value_or(platform::Color::Clear());
}

platform::Color Random(const std::vector<std::string>& list) {
  // The upper bound has to be exclusive: the 8 hair colours give Range(0, 8), and index 8 would be
  // past the end. The list must not be empty.
  return Parse(list[platform::Random::Range(0, static_cast<int>(list.size()))]);
}

platform::Color ByString(const std::vector<std::string>& list, std::string_view colorHex) {
  std::string lower(colorHex);
  // Only the query is folded, so table entries must stay lower case: "B1B1B1" becomes "b1b1b1" and
  // matches. The cast matters because tolower is undefined for negative char values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& entry : list)
    if (entry == lower) return Parse(entry);
  return platform::Color::Clear();
}

}  // namespace

namespace KeltoConsts {

const std::vector<std::string>& NaturalHairColors::HColors() {
  static const std::vector<std::string> list = {"b1b1b1", "070504", "341c0d", "62422e",
                                                "914329", "cd622b", "ad7b41", "e4b877"};
  return list;
}
platform::Color NaturalHairColors::GetRandom() { return Random(HColors()); }
platform::Color NaturalHairColors::GetColorByString(std::string_view colorHex) {
  return ByString(HColors(), colorHex);
}

const std::vector<std::string>& NaturalSkinColors::SkinColors() {
  static const std::vector<std::string> list = {
      "f9d4ab", "efd2c4", "e2c6c2", "e0d0bb", "ebb77d", "dca788", "cda093", "ccab80",
      "c58351", "b37652", "81574b", "8a6743", "7a3e10", "5c2a19", "472422", "362714"};
  return list;
}
platform::Color NaturalSkinColors::GetRandom() { return Random(SkinColors()); }
platform::Color NaturalSkinColors::GetColorByString(std::string_view colorHex) {
  return ByString(SkinColors(), colorHex);
}

}  // namespace KeltoConsts

namespace DefaultNamespace {

const std::vector<std::string>& NaturalEyeColors::EyeColors() {
  static const std::vector<std::string> list = {"b5d6e0", "90b4ca", "a7ad7f", "7c8b4f",
                                                "c4a05f", "a97e33", "7a3411", "3d0d04"};
  return list;
}
platform::Color NaturalEyeColors::GetRandom() { return Random(EyeColors()); }
platform::Color NaturalEyeColors::GetColorByString(std::string_view colorHex) {
  return ByString(EyeColors(), colorHex);
}

}  // namespace DefaultNamespace
