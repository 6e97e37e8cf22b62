#pragma once
// A filter compiled for one record type: each rule's field resolved to a
// member of T (or dropped when T has none), its bit range and action fixed,
// and each Map or Range table read into a lookup by value. Decoding then
// fills a record with no lookup by name and, for a DNA whose bits are all
// "0" or "1", reads every rule from a packed copy of the bits. Results and
// errors are those of the rules read one by one.
//
// KeltoDNAFilter::FilterDNA<T> compiles the plan for T on first use and keeps it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kelto/dna_record.h"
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

// A plan for one record type, which it reaches through the fields' places
// in a sample record: every record of the type has them at the same offsets.
class KeltoDNADecodePlan {
 public:
  using FieldOf = KeltoEntities::DNA::FieldSlot (*)(void* record, std::string_view id);

  KeltoDNADecodePlan(const detail::DecodePlanCore::Rules& rules, void* sample, FieldOf fieldOf)
      : sample_(static_cast<char*>(sample)), fieldOf_(fieldOf), core_(rules, &Resolve, this) {}

  // Fills `record`, of the sample's type; throws DnaError as the rules do.
  void Decode(void* record, std::string_view dna) const;

 private:
  static bool Resolve(void* context, std::string_view id, KeltoEntities::DNA::FieldKind& kind, uint16_t& slot);

  // Filled while core_ is built, so declared before it.
  char* sample_;
  FieldOf fieldOf_;
  std::vector<std::ptrdiff_t> bools_, uints_, texts_, colors_;
  detail::DecodePlanCore core_;
};

}  // namespace KeltoServices::DNA
