#pragma once
// The filter's rules read one by one, each field found by name: the plain
// reading that compiled decode plans must agree with, results and errors
// alike. For tests and the filter fuzzer.

#include <memory>
#include <string_view>
#include <variant>

#include "sdk/dna/kelto_dna_filter.h"

namespace tests {

template <class T>
std::shared_ptr<T> ReferenceDecode(const KeltoServices::DNA::KeltoDNAFilter& filter, std::string_view dna) {
  using KeltoServices::DNA::KeltoDNAFilter;
  using KeltoServices::DNA::KeltoDNAType;
  auto record = std::make_shared<T>();
  for (size_t i = 0; i < filter.rules.size(); ++i) {
    const auto& rule = filter.rules[i];
    const auto slot = T::Fields().Slot(*record, rule.id);
    if (std::holds_alternative<std::monostate>(slot)) continue;
    const uint32_t v = KeltoDNAFilter::ReadBits(dna, rule, i);
    if (auto* b = std::get_if<bool*>(&slot); b && rule.kind == KeltoDNAType::Bool) **b = v == 1;
    if (auto* u = std::get_if<uint32_t*>(&slot); u && rule.kind == KeltoDNAType::Int) **u = v;
    if (auto* c = std::get_if<kelto::Color*>(&slot); c && rule.kind == KeltoDNAType::Color)
      **c = KeltoDNAFilter::ReadColor(dna, rule, i);
    if (auto* t = std::get_if<KeltoEntities::DNA::KeltoText*>(&slot)) {
      const KeltoEntities::DNA::KeltoText* key = nullptr;
      if (rule.kind == KeltoDNAType::Map) key = KeltoDNAFilter::MatchMap(rule, v, false, i);
      if (rule.kind == KeltoDNAType::Range) key = KeltoDNAFilter::MatchRange(rule, v, i);
      if (key) **t = *key;
    }
  }
  return record;
}

}  // namespace tests
