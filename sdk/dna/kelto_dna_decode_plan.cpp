/*
 * Turns a filter's rules into a list of steps and runs those steps over DNA texts. Building the
 * core matches each rule to a field through Resolve, which stores offsets measured on a sample
 * record, and prepares lookups for Map and Range rules. Decode packs the text into 64-bit words
 * when it can, reads through ReadChecked otherwise, and writes the values at the stored offsets.
 * Faulty rules do not stop the building; they throw when Decode reaches them. Fill finds or builds
 * the plan for a record type and runs it.
 */
#include "sdk/dna/kelto_dna_decode_plan.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <variant>
#include <cstring>
#include <limits>

namespace KeltoServices::DNA::detail {
namespace {

using KeltoEntities::DNA::FieldKind;
using KeltoEntities::DNA::KeltoText;

// Eight "0"/"1" characters as one byte, the first character the top bit;
// false when any of them is something else.
bool PackEight(const char* p, uint64_t& byte) {
  uint64_t x;
  std::memcpy(&x, p, 8);
  // '0' is 0x30 and '1' is 0x31, so clearing the lowest bit of each byte must leave 0x30 in all
  // eight. With the first character in the lowest byte, "10000001" has bits 0 and 56 set; the
  // product below moves them to 63 and 56, giving 0x81.
  if ((x & 0xFEFEFEFEFEFEFEFEull) != 0x3030303030303030ull) return false;
  // Moves bit 0 of each character to its place in the top byte; the
  // other products fall outside it and cannot carry into it.
  byte = ((x & 0x0101010101010101ull) * 0x8040201008040201ull) >> 56;
  return true;
}

}  // namespace

DecodePlanCore::DecodePlanCore(const Rules& rules, Resolve resolve, void* context) {
  int64_t end = 0;
  for (size_t i = 0; i < rules.size(); ++i) {
    const auto& rule = rules[i];
    // Done for skipped rules too, so that step.rule, an index into `rules`, also fits `ids_`.
    ids_.push_back(rule.id);
    FieldKind kind;
    uint16_t slot = 0;
    // A rule whose id names no field is not read at all.
    if (!resolve(context, rule.id, kind, slot)) continue;
    PlanStep step;
    step.slot = slot;
    step.rule = static_cast<uint32_t>(i);
    step.length = rule.length;
    // Gene 2 with start 5 gives character 69. The cast comes first so that the product is computed
    // in 64 bits.
    step.first = int64_t(rule.gene) * 32 + rule.start;
    const KeltoDNAType type = rule.kind;
    // A bad length takes precedence over a type mismatch. A rule whose type does not fit its field
    // ends as Check, which stores nothing.
    if (rule.length < 1 || rule.length > 32)
      step.action = PlanAction::Fail;
    else if (type == KeltoDNAType::Bool && kind == FieldKind::Bool)
      step.action = PlanAction::Bool;
    else if (type == KeltoDNAType::Int && kind == FieldKind::UInt)
      step.action = PlanAction::Int;
    else if ((type == KeltoDNAType::Map || type == KeltoDNAType::Range) && kind == FieldKind::Text)
      step.action = PlanAction::Pick;
    else if (type == KeltoDNAType::Color && kind == FieldKind::Color)
      step.action = rule.length < 24 ? PlanAction::ColorShort : PlanAction::Color;
    else
      step.action = PlanAction::Check;

    if (step.action == PlanAction::Pick) {
      step.table = static_cast<uint32_t>(lookups_.size());
      Lookup& lookup = lookups_.emplace_back();
      const bool isMap = type == KeltoDNAType::Map;
      const std::string name = RuleName(i, rule.id);
      if (!rule.values) {
        lookup.hasBad = true;
        lookup.badMessage = name + (isMap ? ": a Map rule needs \"values\"" : ": a Range rule needs \"values\"");
      } else {
        for (size_t p = 0; p < rule.values->size(); ++p) {
          const auto& pair = (*rule.values)[p];
          const bool good = isMap ? pair.number && *pair.number >= 0 &&
                                        *pair.number <= int64_t(std::numeric_limits<uint32_t>::max())
                                  : pair.range.has_value();
          if (!good) {
            // Pairs after a bad one are never reached.
            lookup.hasBad = true;
            lookup.badMessage = name + ": value of pair " + std::to_string(p) +
                                (isMap ? " is not an unsigned 32-bit integer" : " is not an array of two integers");
            break;
          }
          lookup.keys.push_back(pair.key);
          // A Map value n becomes the span from n to n, so Map and Range share one lookup with
          // both ends included.
          lookup.spans.push_back(isMap ? std::make_pair(*pair.number, *pair.number) : *pair.range);
        }
      }
      // Short rules get one entry per possible value, and the first matching pair wins: with spans
      // 0 to 9 and 5 to 20, value 7 gives pair 0. When a bad pair ended the list, values that no
      // earlier pair covers hold kBad and throw in Pick, just as the span walk there does.
      if (rule.length <= kDirectBits) {
        lookup.direct.assign(size_t(1) << rule.length, lookup.hasBad ? kBad : kNone);
        for (size_t v = 0; v < lookup.direct.size(); ++v)
          for (size_t p = 0; p < lookup.spans.size(); ++p)
            if (lookup.spans[p].first <= int64_t(v) && int64_t(v) <= lookup.spans[p].second) {
              lookup.direct[v] = static_cast<int32_t>(p);
              break;
            }
      }
    }
    // Fail steps throw before reading, so they do not lengthen the text Pack asks for. A single
    // negative position turns packing off for the whole plan.
    if (step.action != PlanAction::Fail) {
      if (step.first < 0) packable_ = false;
      end = std::max(end, step.first + step.length);
    }
    steps_.push_back(step);
  }
  packedChars_ = static_cast<size_t>(end);
  if (packedChars_ > kMaxWords * 64) packable_ = false;
}

// A false result is not an error; Decode then reads through ReadChecked. `words` must have room
// for kMaxWords + 1 entries, all of which are cleared.
bool DecodePlanCore::Pack(std::string_view dna, uint64_t* words) const {
  if (!packable_ || dna.size() < packedChars_) return false;
  // Rounded up to whole bytes: 77 needed characters make 10 groups, and a text of 78 has the last
  // two places filled with '0'.
  const size_t groups = (packedChars_ + 7) / 8;
  std::fill(words, words + kMaxWords + 1, 0);
  for (size_t g = 0; g < groups; ++g) {
    uint64_t byte = 0;
    if (g * 8 + 8 <= dna.size()) {
      if (!PackEight(dna.data() + g * 8, byte)) return false;
    } else {
      // The last characters, short of eight.
      for (size_t k = 0; k < 8; ++k) {
        const size_t at = g * 8 + k;
        const char c = at < dna.size() ? dna[at] : '0';
        if (c != '0' && c != '1') return false;
        byte = (byte << 1) | uint64_t(c - '0');
      }
    }
    // The first character ends up as the top bit of words[0]; group 9 goes to words[1] at shift
    // 48.
    words[g / 8] |= byte << (56 - 8 * (g % 8));
  }
  return true;
}

uint32_t DecodePlanCore::ReadChecked(std::string_view dna, const PlanStep& step) const {
  return ReadRuleBits(dna, step.first, step.length, step.rule, ids_[step.rule]);
}

// Returns a pointer into the plan's own keys, or null when no pair covers `v`; Decode then leaves
// the field as it was. `v` must fit the rule's length, since it indexes `direct` without a check.
const KeltoText* DecodePlanCore::Pick(const PlanStep& step, uint32_t v) const {
  const Lookup& lookup = lookups_[step.table];
  if (!lookup.direct.empty()) {
    const int32_t p = lookup.direct[v];
    if (p == kBad) throw DnaError(lookup.badMessage);
    return p == kNone ? nullptr : &lookup.keys[static_cast<size_t>(p)];
  }
  for (size_t p = 0; p < lookup.spans.size(); ++p)
    if (lookup.spans[p].first <= int64_t(v) && int64_t(v) <= lookup.spans[p].second) return &lookup.keys[p];
  if (lookup.hasBad) throw DnaError(lookup.badMessage);
  return nullptr;
}

void DecodePlanCore::Fail(const PlanStep& step) const {
  const std::string name = RuleName(step.rule, ids_[step.rule]);
  if (step.action == PlanAction::ColorShort)
    throw DnaError(name + ": a Color rule needs at least 24 bits, not " + std::to_string(step.length));
  throw DnaError(name + ": length " + std::to_string(step.length) + " is not 1 to 32 bits");
}

}  // namespace KeltoServices::DNA::detail

namespace KeltoServices::DNA {

namespace {

template <class M>
M& At(void* record, std::ptrdiff_t offset) {
  return *reinterpret_cast<M*>(static_cast<char*>(record) + offset);
}

}  // namespace

bool KeltoDNADecodePlan::Resolve(void* context, std::string_view id, KeltoEntities::DNA::FieldKind& kind,
                                 uint16_t& slot) {
  auto& self = *static_cast<KeltoDNADecodePlan*>(context);
  const KeltoEntities::DNA::FieldSlot field = self.fieldOf_(self.sample_, id);
  if (std::holds_alternative<std::monostate>(field)) return false;
  kind = KeltoEntities::DNA::KindOf(field);
  std::vector<std::ptrdiff_t>* list = nullptr;
  switch (kind) {
    case KeltoEntities::DNA::FieldKind::Bool: list = &self.bools_; break;
    case KeltoEntities::DNA::FieldKind::UInt: list = &self.uints_; break;
    case KeltoEntities::DNA::FieldKind::Text: list = &self.texts_; break;
    case KeltoEntities::DNA::FieldKind::Color: list = &self.colors_; break;
  }
  const char* place = std::visit(
      [](auto p) -> const char* {
        if constexpr (std::is_same_v<decltype(p), std::monostate>)
          return nullptr;
        else
          return reinterpret_cast<const char*>(p);
      },
      field);
  // The offset holds for other records of the sample's type. Slots count within one kind, so the
  // second Text field resolved gets slot 1 in `texts_`.
  list->push_back(place - self.sample_);
  slot = static_cast<uint16_t>(list->size() - 1);
  return true;
}

// Writes in rule order: a rule that throws leaves the fields before it already changed, and of two
// rules that store into one field the later wins.
void KeltoDNADecodePlan::Decode(void* record, std::string_view dna) const {
  using detail::PlanAction;
  uint64_t words[detail::DecodePlanCore::kMaxWords + 1];
  const bool packed = core_.Pack(dna, words);
  for (const detail::PlanStep& step : core_.steps()) {
    if (step.action == PlanAction::Fail) core_.Fail(step);
    // Pack has already checked these characters, and the step has nothing to store.
    if (packed && step.action == PlanAction::Check) continue;
    const uint32_t v = packed ? detail::DecodePlanCore::Read(words, step) : core_.ReadChecked(dna, step);
    switch (step.action) {
      // Only the value 1 counts as true; a two-bit rule that reads 3 stores false.
      case PlanAction::Bool: At<bool>(record, bools_[step.slot]) = v == 1; break;
      case PlanAction::Int: At<uint32_t>(record, uints_[step.slot]) = v; break;
      case PlanAction::Pick:
        if (const auto* key = core_.Pick(step, v)) At<KeltoEntities::DNA::KeltoText>(record, texts_[step.slot]) = *key;
        break;
      case PlanAction::Color:
        At<kelto::Color>(record, colors_[step.slot]) = detail::DecodePlanCore::ColorOf(v, step.length);
        break;
      case PlanAction::ColorShort: core_.Fail(step);
      case PlanAction::Fail:
      case PlanAction::Check: break;
    }
  }
}

// The first record of a type serves as the sample for the offsets. `fieldOf` is not part of the
// lookup, so a type must come with the same one each time. `plan` is a raw pointer, so `plans_`
// has to keep a new plan alive until Decode is done.
void KeltoDNAFilter::Fill(void* record, const std::type_info& type, FieldOf fieldOf, std::string_view dna) const {
  const auto* plan = static_cast<const KeltoDNADecodePlan*>(plans_.Find(type, rules.data(), rules.size()));
  if (!plan) {
    auto made = std::make_shared<const KeltoDNADecodePlan>(rules, record, fieldOf);
    plan = made.get();
    plans_.Keep(type, rules.data(), rules.size(), std::move(made));
  }
  plan->Decode(record, dna);
}

}  // namespace KeltoServices::DNA
