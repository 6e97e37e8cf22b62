/*
 * Loads a JSON array of rules and uses them to turn a DNA text of "0" and "1" characters into
 * named values. The constructor checks the shape of each rule but lets pair values of the wrong
 * form through as empty numbers or ranges, which raise an error only when a decode reaches them.
 * FilterDNA takes the rules in order: it reads and checks the bits, then picks a value by the
 * rule's kind. That order matters, because ReadColor relies on the earlier bit check.
 */
#include "sdk/dna/kelto_dna_filter.h"

#include "sdk/dna/kelto_dna_decode_plan.h"

#include <cctype>
#include <limits>

#include <nlohmann/json.hpp>


namespace KeltoServices::DNA {
using detail::RuleName;
namespace {

using nlohmann::json;
using KeltoEntities::DNA::KeltoText;

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: std::tolower is undefined for a negative char, which a non-ASCII byte can
  // be.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The value of a case-insensitive key, or nullptr.
const json* Member(const json& object, std::string_view key) {
  // The object iterates in sorted key order, so with both "ID" and "id" present the upper-case one
  // is found first. Callers make sure that it is an object, since key() throws on other values.
  for (auto it = object.begin(); it != object.end(); ++it)
    if (SameLetters(it.key(), key)) return &*it;
  return nullptr;
}

KeltoText ReadText(const json& object, std::string_view key, const std::string& where) {
  const json* v = Member(object, key);
  // A missing key and an explicit null mean the same; a value of another type is an error.
  if (!v || v->is_null()) return std::nullopt;
  if (!v->is_string()) throw FilterFormatError(where + ": \"" + std::string(key) + "\" must be a string");
  return v->get<std::string>();
}

int32_t ReadInt(const json& object, std::string_view key, const std::string& where) {
  const json* v = Member(object, key);
  if (!v || v->is_null()) return 0;
  if (!v->is_number_integer())
    throw FilterFormatError(where + ": \"" + std::string(key) + "\" must be an integer");
  const auto n = v->get<int64_t>();
  // An unsigned number above the int64 range wraps in the conversion: 18446744073709551615 becomes
  // -1 and would pass the signed test below, so it is tested unsigned first.
  if (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max()))
    throw FilterFormatError(where + ": \"" + std::string(key) + "\" is outside the 32-bit range",
                            kelto::ErrorKind::OutOfRange);
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
    throw FilterFormatError(where + ": \"" + std::string(key) + "\" is outside the 32-bit range",
                            kelto::ErrorKind::OutOfRange);
  return static_cast<int32_t>(n);
}

std::optional<int64_t> IntegerOf(const json& v) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    // Eighteen digits stay below the int64 maximum of about 9.2e18, so the sum below cannot
    // overflow.
    if (s.empty() || s.size() > 18) return std::nullopt;
    int64_t n = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    return n;
  }
  return std::nullopt;
}

KeltoDNAFilter::KeltoDNAFilterMapPair ReadPair(const json& object, const std::string& where) {
  if (!object.is_object()) throw FilterFormatError(where + ": a \"values\" entry must be an object");
  KeltoDNAFilter::KeltoDNAFilterMapPair pair;
  pair.key = ReadText(object, "key", where);
  if (const json* v = Member(object, "value"); v && !v->is_null()) {
    // This is the value's JSON text, so a string keeps its quotes.
    pair.value = v->dump();
    pair.number = IntegerOf(*v);
    if (v->is_array() && v->size() >= 2) {
      // The test keeps out digit strings, which IntegerOf alone would accept: ["1", 5] gives no
      // range. Elements after the second are ignored.
      const auto lo = (*v)[0].is_number_integer() ? IntegerOf((*v)[0]) : std::nullopt;
      const auto hi = (*v)[1].is_number_integer() ? IntegerOf((*v)[1]) : std::nullopt;
      if (lo && hi) pair.range = std::make_pair(*lo, *hi);
    }
  }
  return pair;
}

}  // namespace

// An unknown name gives Undefined rather than an error, so such a rule loads and yields no value,
// though its bits are still checked.
KeltoDNAType ParseDNAType(std::string_view text) {
  static constexpr std::pair<std::string_view, KeltoDNAType> kNames[] = {
      {"Undefined", KeltoDNAType::Undefined}, {"Bool", KeltoDNAType::Bool},
      {"Int", KeltoDNAType::Int},             {"Map", KeltoDNAType::Map},
      {"Color", KeltoDNAType::Color},         {"Range", KeltoDNAType::Range},
  };
  for (const auto& [name, value] : kNames)
    if (SameLetters(name, text)) return value;
  return KeltoDNAType::Undefined;
}

KeltoDNAFilter::KeltoDNAFilter(std::string_view filterJson) {
  json j;
  try {
    j = json::parse(filterJson);
  } catch (const json::exception& e) {
    throw FilterFormatError(std::string("filter is not valid JSON: ") + e.what());
  }
  if (!j.is_array()) throw FilterFormatError("filter must be a JSON array of rule objects");
  rules.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const json& r = j[i];
    const std::string where = "filter rule " + std::to_string(i);
    if (!r.is_object()) throw FilterFormatError(where + " is not an object");
    KeltoDNAFilterItem item;
    item.description = ReadText(r, "description", where);
    // Rules without an id share the empty one, so two of them that both yield a value collide in
    // FilterDNA.
    item.id = ReadText(r, "id", where).value_or("");
    item.type = ReadText(r, "type", where);
    item.kind = item.type ? ParseDNAType(*item.type) : KeltoDNAType::Undefined;
    item.gene = ReadInt(r, "gene", where);
    item.start = ReadInt(r, "start", where);
    item.length = ReadInt(r, "length", where);
    if (const json* values = Member(r, "values"); values && !values->is_null()) {
      if (!values->is_array()) throw FilterFormatError(where + ": \"values\" must be an array");
      // An empty array stays distinct from a missing one: the first matches nothing, the second
      // makes a Map or Range rule throw.
      item.values.emplace();
      for (const json& p : *values) item.values->push_back(ReadPair(p, where));
    }
    rules.push_back(std::move(item));
  }
}

namespace detail {

std::string RuleName(size_t index, std::string_view id) {
  return "rule " + std::to_string(index) + " (\"" + std::string(id) + "\")";
}

uint32_t ReadRuleBits(std::string_view dna, int64_t first, int32_t length, size_t index, std::string_view id) {
  if (length < 1 || length > 32)
    throw DnaError(RuleName(index, id) + ": length " + std::to_string(length) + " is not 1 to 32 bits");
  // The sum is made in 64 bits, so a large start cannot wrap past the test.
  if (first < 0 || first + length > int64_t(dna.size()))
    throw DnaError(RuleName(index, id) + ": bits " + std::to_string(first) + " to " +
                       std::to_string(first + length - 1) + " lie outside the DNA of " +
                       std::to_string(dna.size()) + " bits",
                   kelto::ErrorKind::OutOfRange);
  uint32_t v = 0;
  const char* p = dna.data() + first;
  for (int32_t k = 0; k < length; ++k) {
    const char c = p[k];
    if (c != '0' && c != '1')
      throw DnaError(RuleName(index, id) + ": bit " + std::to_string(first + k) + " is not 0 or 1");
    // "101" goes through 1 and 2 to 5.
    v = (v << 1) | uint32_t(c - '0');
  }
  return v;
}

}  // namespace detail

uint32_t KeltoDNAFilter::ReadBits(std::string_view dna, const KeltoDNAFilterItem& rule, size_t index) {
  // A gene is 32 characters, so gene 2 with start 4 begins at character 68. Widening comes before
  // the multiplication to avoid 32-bit overflow.
  return detail::ReadRuleBits(dna, int64_t(rule.gene) * 32 + rule.start, rule.length, index, rule.id);
}

// Pairs are tried in order and the first equal number wins. A bad pair throws only if no earlier
// one matched. Null means no match, while a pointer to an empty key means a matched pair without
// one; it points into the rule.
const KeltoText* KeltoDNAFilter::MatchMap(const KeltoDNAFilterItem& rule, int64_t v, bool signedValues,
                                          size_t index) {
  if (!rule.values) throw DnaError(RuleName(index, rule.id) + ": a Map rule needs \"values\"");
  const int64_t lo = signedValues ? std::numeric_limits<int32_t>::min() : 0;
  const int64_t hi = signedValues ? std::numeric_limits<int32_t>::max() : std::numeric_limits<uint32_t>::max();
  for (size_t p = 0; p < rule.values->size(); ++p) {
    const auto& pair = (*rule.values)[p];
    if (!pair.number || *pair.number < lo || *pair.number > hi)
      throw DnaError(RuleName(index, rule.id) + ": value of pair " + std::to_string(p) +
                     (signedValues ? " is not a signed 32-bit integer" : " is not an unsigned 32-bit integer"));
    if (*pair.number == v) return &pair.key;
  }
  return nullptr;
}

const KeltoText* KeltoDNAFilter::MatchRange(const KeltoDNAFilterItem& rule, int64_t v, size_t index) {
  if (!rule.values) throw DnaError(RuleName(index, rule.id) + ": a Range rule needs \"values\"");
  for (size_t p = 0; p < rule.values->size(); ++p) {
    const auto& pair = (*rule.values)[p];
    if (!pair.range)
      throw DnaError(RuleName(index, rule.id) + ": value of pair " + std::to_string(p) +
                     " is not an array of two integers");
    // Both ends count and the first fit wins: with [0,10] before [10,20], 10 picks the first.
    if (pair.range->first <= v && v <= pair.range->second) return &pair.key;
  }
  return nullptr;
}

// Requires that ReadBits has accepted the same rule, as neither bounds nor characters are checked
// again here. The first 24 bits are used and the rest ignored.
kelto::Color KeltoDNAFilter::ReadColor(std::string_view dna, const KeltoDNAFilterItem& rule,
                                          size_t index) {
  if (rule.length < 24)
    throw DnaError(RuleName(index, rule.id) + ": a Color rule needs at least 24 bits, not " +
                   std::to_string(rule.length));
  const char* p = dna.data() + (int64_t(rule.gene) * 32 + rule.start);
  float channel[3];
  for (int c = 0; c < 3; ++c) {
    unsigned byte = 0;
    for (int k = 0; k < 8; ++k) byte = (byte << 1) | unsigned(p[c * 8 + k] - '0');
    // "11111111" gives 1.0 and "10000000" gives 128 / 255, about 0.502.
    channel[c] = byte / 255.0f;
  }
  return kelto::Color(channel[0], channel[1], channel[2], 1.0f);
}

std::map<std::string, DnaValue> KeltoDNAFilter::FilterDNA(std::string_view dna) const {
  std::map<std::string, DnaValue> out;
  for (size_t i = 0; i < rules.size(); ++i) {
    const KeltoDNAFilterItem& rule = rules[i];
    // Runs for Undefined rules too, so their bad bits also fail the decode. The cast makes a
    // 32-bit value with its top bit set negative: 32 ones read as -1.
    const int32_t v = static_cast<int32_t>(ReadBits(dna, rule, i));
    std::optional<DnaValue> value;
    switch (rule.kind) {
      case KeltoDNAType::Undefined: break;
      // Only exactly 1 is true; a two-bit "11" reads as 3 and gives false.
      case KeltoDNAType::Bool: value = v == 1; break;
      case KeltoDNAType::Int: value = v; break;
      case KeltoDNAType::Map:
        if (const KeltoText* key = MatchMap(rule, v, true, i)) value = key->value_or("");
        break;
      case KeltoDNAType::Range:
        if (const KeltoText* key = MatchRange(rule, v, i)) value = key->value_or("");
        break;
      case KeltoDNAType::Color: value = ReadColor(dna, rule, i); break;
    }
    // A rule without a match adds no entry, so its id remains free for a later rule.
    if (!value) continue;
    if (!out.emplace(rule.id, std::move(*value)).second)
      throw DnaError(RuleName(i, rule.id) + ": the id is already in the map");
  }
  return out;
}

}  // namespace KeltoServices::DNA
