#pragma once
// Floats written to JSON by their shortest exact text: 0.85f reads 0.85, not
// 0.8500000238418579 as its double would.

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tarnfell::qa {

inline double ShortestFloat(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, value);
  if (ec != std::errc()) return static_cast<double>(value);
  *end = 0;
  return std::strtod(buf, nullptr);
}

}  // namespace tarnfell::qa
