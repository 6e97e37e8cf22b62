#pragma once
// A filter compiled for one record type: each rule's field resolved to a
// member of T (or dropped when T has none), its bit range and action fixed,
// and each Map or Range table read into a lookup by value. Decoding then
// fills a record with no lookup by name and, for a DNA whose bits are all
// "0" or "1", reads every rule from a packed copy of the bits. Results and
// errors are those of the rules read one by one.
//
// KeltoDNAFilter::FilterDNA<T> compiles its plan on first use and keeps it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/dna/field_table.h"
#include "sdk/dna/kelto_dna_filter.h"

namespace KeltoServices::DNA {
namespace detail {

// "rule 3 (\"hat\")", as the decode errors name a rule.
std::string RuleName(size_t index, std::string_view id);
// A rule's bits as an unsigned number, most significant first. Throws
// DnaError for a length other than 1 to 32, bits outside the DNA, or a
// character other than "0" and "1".
uint32_t ReadRuleBits(std::string_view dna, int64_t first, int32_t length, size_t index, std::string_view id);

enum class PlanAction : uint8_t {
  Fail,        // the rule's length is not 1 to 32: the decode fails here
  Check,       // the bits must be valid, the value is not used
  Bool,
  Int,
  Pick,        // Map or Range: the key of the pair the value picks
  Color,
  ColorShort,  // a Color rule under 24 bits on a colour field: fails after its bits
};

struct PlanStep {
  PlanAction action = PlanAction::Check;
  uint16_t slot = 0;  // the member, in the list of its kind
  int32_t length = 0;
  int64_t first = 0;
  uint32_t rule = 0;   // the rule's index, for messages
  uint32_t table = 0;  // Pick: its lookup
};

// The part of a plan that does not depend on the record type.
class DecodePlanCore {
 public:
  using Rules = std::vector<KeltoDNAFilter::KeltoDNAFilterItem>;
  // For a rule id, the kind of T's field of that name and its slot; false
  // when T has no such field.
  using Resolve = bool (*)(void* context, std::string_view id, KeltoEntities::DNA::FieldKind& kind, uint16_t& slot);

  DecodePlanCore(const Rules& rules, Resolve resolve, void* context);

  // Packed bits cover this many DNA characters at most; longer plans read
  // the text.
  static constexpr size_t kMaxWords = 16;
  // Packs the bits every rule reads into `words` (kMaxWords + 1 of them).
  // False when the DNA is too short for a rule or holds anything but "0"
  // and "1" where the words cover it: the rules then read the text and
  // report the fault of the first that meets it.
  bool Pack(std::string_view dna, uint64_t* words) const;
  static uint32_t Read(const uint64_t* words, const PlanStep& step) {
    const auto w = static_cast<size_t>(step.first >> 6);
    const unsigned o = static_cast<unsigned>(step.first & 63);
    const uint64_t top = o ? (words[w] << o) | (words[w + 1] >> (64 - o)) : words[w];
    return static_cast<uint32_t>(top >> (64 - step.length));
  }
  // The bits read from the text, with the one-by-one checks and messages.
  uint32_t ReadChecked(std::string_view dna, const PlanStep& step) const;
  // The key a Pick step's value selects, or null to leave the field.
  const KeltoEntities::DNA::KeltoText* Pick(const PlanStep& step, uint32_t v) const;
  static kelto::Color ColorOf(uint32_t v, int32_t length) {
    auto byte = [&](int end) { return static_cast<float>((v >> (length - end)) & 255u) / 255.0f; };
    return kelto::Color(byte(8), byte(16), byte(24), 1.0f);
  }
  [[noreturn]] void Fail(const PlanStep& step) const;

  const std::vector<PlanStep>& steps() const { return steps_; }

 private:
  struct Lookup {
    std::vector<KeltoEntities::DNA::KeltoText> keys;
    // For short rules: per value, the pair index, kNone or kBad.
    std::vector<int32_t> direct;
    // For longer ones: the pairs' numbers or ranges up to the first bad one.
    std::vector<std::pair<int64_t, int64_t>> spans;
    bool hasBad = false;
    std::string badMessage;
  };
  static constexpr int32_t kNone = -1;
  static constexpr int32_t kBad = -2;
  static constexpr int32_t kDirectBits = 10;

  std::vector<PlanStep> steps_;
  std::vector<Lookup> lookups_;
  std::vector<std::string> ids_;
  size_t packedChars_ = 0;  // DNA characters the rules read: the end of the last
  bool packable_ = true;
};

}  // namespace detail

template <class T>
class KeltoDNADecodePlan {
 public:
  explicit KeltoDNADecodePlan(const detail::DecodePlanCore::Rules& rules) : core_(rules, &Resolve, this) {}

  std::shared_ptr<T> Decode(std::string_view dna) const {
    using detail::PlanAction;
    auto record = std::make_shared<T>();
    uint64_t words[detail::DecodePlanCore::kMaxWords + 1];
    const bool packed = core_.Pack(dna, words);
    for (const detail::PlanStep& step : core_.steps()) {
      if (step.action == PlanAction::Fail) core_.Fail(step);
      if (packed && step.action == PlanAction::Check) continue;
      const uint32_t v = packed ? detail::DecodePlanCore::Read(words, step) : core_.ReadChecked(dna, step);
      switch (step.action) {
        case PlanAction::Bool: (*record).*bools_[step.slot] = v == 1; break;
        case PlanAction::Int: (*record).*uints_[step.slot] = v; break;
        case PlanAction::Pick:
          if (const auto* key = core_.Pick(step, v)) (*record).*texts_[step.slot] = *key;
          break;
        case PlanAction::Color: (*record).*colors_[step.slot] = detail::DecodePlanCore::ColorOf(v, step.length); break;
        case PlanAction::ColorShort: core_.Fail(step);
        case PlanAction::Fail:
        case PlanAction::Check: break;
      }
    }
    return record;
  }

 private:
  static bool Resolve(void* context, std::string_view id, KeltoEntities::DNA::FieldKind& kind, uint16_t& slot) {
    auto& self = *static_cast<KeltoDNADecodePlan*>(context);
    const auto* entry = T::Fields().Find(id);
    if (!entry) return false;
    std::visit(
        [&](auto member) {
          using M = std::remove_cvref_t<decltype((std::declval<T&>().*member))>;
          if constexpr (std::is_same_v<M, bool>) {
            kind = KeltoEntities::DNA::FieldKind::Bool;
            slot = Add(self.bools_, member);
          } else if constexpr (std::is_same_v<M, uint32_t>) {
            kind = KeltoEntities::DNA::FieldKind::UInt;
            slot = Add(self.uints_, member);
          } else if constexpr (std::is_same_v<M, KeltoEntities::DNA::KeltoText>) {
            kind = KeltoEntities::DNA::FieldKind::Text;
            slot = Add(self.texts_, member);
          } else {
            kind = KeltoEntities::DNA::FieldKind::Color;
            slot = Add(self.colors_, member);
          }
        },
        entry->member);
    return true;
  }
  template <class M>
  static uint16_t Add(std::vector<M>& list, M member) {
    list.push_back(member);
    return static_cast<uint16_t>(list.size() - 1);
  }

  // Filled while core_ is built, so declared before it.
  std::vector<bool T::*> bools_;
  std::vector<uint32_t T::*> uints_;
  std::vector<KeltoEntities::DNA::KeltoText T::*> texts_;
  std::vector<kelto::Color T::*> colors_;
  detail::DecodePlanCore core_;
};

template <class T>
const KeltoDNADecodePlan<T>& KeltoDNAFilter::Plan() const {
  static const char key = 0;
  if (const void* plan = plans_.Find(&key, rules.data(), rules.size()))
    return *static_cast<const KeltoDNADecodePlan<T>*>(plan);
  auto plan = std::make_shared<const KeltoDNADecodePlan<T>>(rules);
  const auto& kept = *plan;
  plans_.Keep(&key, rules.data(), rules.size(), std::move(plan));
  return kept;
}

template <class T>
std::shared_ptr<T> KeltoDNAFilter::FilterDNA(std::string_view dna) const {
  return Plan<T>().Decode(dna);
}

}  // namespace KeltoServices::DNA
