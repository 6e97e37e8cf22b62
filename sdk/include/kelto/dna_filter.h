#pragma once
// DNA filters: rules, read from a JSON filter file, that say which bits of a
// DNA bit string hold which record field and how the bits become a value.
//
// A DNA bit string has one "0"/"1" character per bit (Convert::
// HexStringToBinary); gene g covers positions 32g to 32g + 31, and a rule's
// bits start at 32 * gene + start. Decoding raises DnaError for bits outside
// the string, more than 32 bits, characters other than "0" and "1", a Color
// rule under 24 bits, and a Map or Range table it cannot read; no partly
// filled record escapes. Rules whose id names no field of the record, or
// whose type does not suit the field, are skipped.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "kelto/color.h"
#include "kelto/dna_record.h"
#include "kelto/error.h"

namespace KeltoServices::DNA {

enum class KeltoDNAType : int32_t { Undefined = 0, Bool = 1, Int = 2, Map = 3, Color = 4, Range = 5 };

/// The value named by `text` in any letter case; Undefined for anything else.
KeltoDNAType ParseDNAType(std::string_view text);

/// A DNA string or a rule that does not decode; the message names the rule.
class DnaError : public kelto::Error {
 public:
  /// An error with `message` as its text; malformed unless told otherwise.
  explicit DnaError(const std::string& message, kelto::ErrorKind kind = kelto::ErrorKind::Malformed)
      : kelto::Error(kind, "DNA", message) {}
};

/// A filter file that is not a JSON array of rule objects.
class FilterFormatError : public kelto::Error {
 public:
  /// An error with `message` as its text; malformed unless told otherwise.
  explicit FilterFormatError(const std::string& message, kelto::ErrorKind kind = kelto::ErrorKind::Malformed)
      : kelto::Error(kind, "DNA filter", message) {}
};

/// A value of the map form of FilterDNA.
using DnaValue = std::variant<bool, int32_t, std::string, kelto::Color>;

/// The rules that decode a DNA string into a record, field by field: which
/// bits each field reads and how their value maps to the field's value.
class KeltoDNAFilter {
 public:
  /// One value of a Map or Range rule and the key it stands for.
  struct KeltoDNAFilterMapPair {
    std::optional<std::string> value;             ///< its JSON text; none when the file had none
    KeltoEntities::DNA::KeltoText key;            ///< what the field is set to
    /// `value` read once: an integer (a JSON integer or a string of digits),
    /// and the first two integers of an array.
    std::optional<int64_t> number;
    std::optional<std::pair<int64_t, int64_t>> range;  ///< see `number`
  };
  /// One rule: the field it fills and the bits it reads.
  struct KeltoDNAFilterItem {
    KeltoEntities::DNA::KeltoText description;                 ///< for people
    std::string id;                                            ///< the record field's name
    KeltoEntities::DNA::KeltoText type;                        ///< Bool, Int, Map, Color or Range
    int32_t gene = 0;                                          ///< the gene the bits are in
    int32_t start = 0;                                         ///< the first bit, within the gene
    int32_t length = 0;                                        ///< how many bits
    std::optional<std::vector<KeltoDNAFilterMapPair>> values;  ///< a Map or Range rule's values
    KeltoDNAType kind = KeltoDNAType::Undefined;               ///< `type` read once
  };

  /// Parses a filter file; throws FilterFormatError naming the fault.
  explicit KeltoDNAFilter(std::string_view filterJson);

  /// A new filter from the resource "kelto-common-files/filters/kelto-avatar"
  /// (or ".../kelto-item"), loaded and parsed on every call.
  static KeltoDNAFilter DefaultAvatarFilter();
  /// See DefaultAvatarFilter.
  static KeltoDNAFilter DefaultItemFilter();

  /// A new T (a record type with a static Fields() table) filled by the rules
  /// in order; a later rule with the same id overwrites an earlier one.
  /// The rules are compiled for T on first use and kept until `rules` is
  /// replaced or resized: a filter is fixed once built, so change a rule in
  /// place only before its first decode. Used from one thread at a time.
  template <class T>
  std::shared_ptr<T> FilterDNA(std::string_view dna) const {
    auto record = std::make_shared<T>();
    Fill(record.get(), typeid(T), &FieldIn<T>, dna);
    return record;
  }

  /// One entry per rule that produced a value, bits read as a signed 32-bit
  /// number; a repeated id fails.
  std::map<std::string, DnaValue> FilterDNA(std::string_view dna) const;

  /// The rules, in the file's order.
  std::vector<KeltoDNAFilterItem> rules;

  // ---- The rule steps, shared by both forms ----
  /// The rule's bits as an unsigned number.
  static uint32_t ReadBits(std::string_view dna, const KeltoDNAFilterItem& rule, size_t index);
  /// The key of the first pair whose value equals v (values as unsigned, or
  /// signed when `signedValues`), or none.
  static const KeltoEntities::DNA::KeltoText* MatchMap(const KeltoDNAFilterItem& rule, int64_t v,
                                                       bool signedValues, size_t index);
  /// The key of the first pair whose [least, greatest] holds v, or none.
  static const KeltoEntities::DNA::KeltoText* MatchRange(const KeltoDNAFilterItem& rule, int64_t v,
                                                         size_t index);
  /// Red, green and blue from the rule's first 24 bits; alpha 1.
  static kelto::Color ReadColor(std::string_view dna, const KeltoDNAFilterItem& rule,
                                   size_t index);

 private:
  using FieldOf = KeltoEntities::DNA::FieldSlot (*)(void* record, std::string_view id);
  template <class T>
  static KeltoEntities::DNA::FieldSlot FieldIn(void* record, std::string_view id) {
    return T::Fields().Slot(*static_cast<T*>(record), id);
  }
  // Fills `record`, a new object of `type`, through the plan for that type.
  void Fill(void* record, const std::type_info& type, FieldOf fieldOf, std::string_view dna) const;

  /// The plans compiled from `rules`, one per record type. A copy of the
  /// filter compiles its own.
  class PlanCache {
   public:
    PlanCache() = default;
    PlanCache(const PlanCache&) {}
    PlanCache& operator=(const PlanCache&) {
      entries_.clear();
      return *this;
    }
    PlanCache(PlanCache&&) noexcept = default;
    PlanCache& operator=(PlanCache&&) noexcept = default;
    /// The plan kept for `type`, compiled from the rules at `rules` (their
    /// count `count`), or null.
    const void* Find(const std::type_info& type, const void* rules, size_t count) const {
      for (const auto& e : entries_)
        if (*e.type == type && e.rules == rules && e.count == count) return e.plan.get();
      return nullptr;
    }
    /// Keeps `plan` as the one for `type`.
    void Keep(const std::type_info& type, const void* rules, size_t count, std::shared_ptr<const void> plan) {
      std::erase_if(entries_, [&](const Entry& e) { return *e.type == type; });
      entries_.push_back({&type, rules, count, std::move(plan)});
    }

   private:
    struct Entry {
      const std::type_info* type;
      const void* rules;
      size_t count;
      std::shared_ptr<const void> plan;
    };
    std::vector<Entry> entries_;
  };
  mutable PlanCache plans_;
};

}  // namespace KeltoServices::DNA

