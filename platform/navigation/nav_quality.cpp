/*
 * Turns avoidance qualities into names and back through one table, and reads them from scene
 * values by handing the parser to the section. Parsing ignores case and throws on an unknown name,
 * with the accepted names in the message.
 */
#include <array>
#include <cctype>
#include <string>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_quality_values.h"

namespace platform {
namespace {

// Indexed by the quality's numeric value in both directions, so the order must follow the
// enumerators: "Medium" at index 2 parses to the quality whose value is 2.
constexpr std::array<std::string_view, 5> kNames = {"None", "Low", "Medium", "Good", "High"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::string_view AvoidanceQualityName(AvoidanceQuality quality) {
  const auto i = static_cast<size_t>(quality);
  return i < kNames.size() ? kNames[i] : "Unknown";
}

AvoidanceQuality ParseAvoidanceQuality(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (SameIgnoringCase(name, kNames[i])) return static_cast<AvoidanceQuality>(i);
  std::string known;
  for (std::string_view n : kNames) {
    if (!known.empty()) known += ", ";
    known += n;
  }
  throw AvoidanceQualityError("unknown avoidance quality \"" + std::string(name) + "\"; expected one of " + known);
}

bool ReadAvoidanceQuality(const SceneSection& section, std::string_view field, AvoidanceQuality& out) {
  return section.ReadNamed<AvoidanceQualityError>(field, out, ParseAvoidanceQuality);
}

}  // namespace platform
