/*
 * Turns colour text into four float channels, and channels into log text. ParseHtmlColor takes the
 * hex path when the text starts with '#' and otherwise looks the text up in a fixed table of
 * names. ColorText is not its inverse: the "RGBA(...)" form does not parse.
 */
#include "sdk/dna/html_color.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

namespace KeltoUtils {
namespace {

int Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<platform::Color> ParseHtmlColor(std::string_view text) {
  if (!text.empty() && text[0] == '#') {
    const std::string_view d = text.substr(1);
    std::array<int, 8> v{};
    // Four digits are accepted too, the last being alpha. This check also keeps the loop below
    // inside the eight slots of v.
    if (d.size() != 3 && d.size() != 4 && d.size() != 6 && d.size() != 8) return std::nullopt;
    for (size_t i = 0; i < d.size(); ++i)
      if ((v[i] = Digit(d[i])) < 0) return std::nullopt;
    // Alpha starts at 1, so three or six digits give an opaque colour.
    float ch[4] = {0, 0, 0, 1};
    if (d.size() <= 4) {
      // Times 17 repeats the digit: 8 becomes 136, the same as "88", and f becomes 255.
      for (size_t i = 0; i < d.size(); ++i) ch[i] = (v[i] * 17) / 255.0f;
    } else {
      // Two digits make a channel: "80" is 8 * 16 + 0 = 128, about 0.502.
      for (size_t i = 0; i < d.size() / 2; ++i) ch[i] = (v[2 * i] * 16 + v[2 * i + 1]) / 255.0f;
    }
    return platform::Color(ch[0], ch[1], ch[2], ch[3]);
  }
  static const std::pair<std::string_view, platform::Color> kNames[] = {
      {"red", {1, 0, 0, 1}},        {"cyan", {0, 1, 1, 1}},       {"blue", {0, 0, 1, 1}},
      {"darkblue", {0, 0, 0.627f, 1}}, {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
      {"purple", {0.502f, 0, 0.502f, 1}}, {"yellow", {1, 1, 0, 1}}, {"lime", {0, 1, 0, 1}},
      {"fuchsia", {1, 0, 1, 1}},    {"magenta", {1, 0, 1, 1}},    {"white", {1, 1, 1, 1}},
      {"silver", {0.753f, 0.753f, 0.753f, 1}}, {"grey", {0.502f, 0.502f, 0.502f, 1}},
      {"gray", {0.502f, 0.502f, 0.502f, 1}}, {"black", {0, 0, 0, 1}}, {"orange", {1, 0.647f, 0, 1}},
      {"brown", {0.647f, 0.165f, 0.165f, 1}}, {"maroon", {0.502f, 0, 0, 1}},
      {"green", {0, 0.502f, 0, 1}}, {"olive", {0.502f, 0.502f, 0, 1}}, {"navy", {0, 0, 0.502f, 1}},
      {"teal", {0, 0.502f, 0.502f, 1}}, {"aqua", {0, 1, 1, 1}},
  };
  // Names match in any letter case but are not trimmed, so " red" gives none.
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [name, color] : kNames)
    if (name == lower) return color;
  return std::nullopt;
}

std::string ColorText(const platform::Color& c) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
  return buffer;
}

}  // namespace KeltoUtils
