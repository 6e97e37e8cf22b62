/*
 * Checks how a filter, a JSON array of rules, turns a string of 0 and 1 characters into a typed
 * record or a name-to-value map. Small helpers build the rules and bit strings, and a plain Probe
 * record receives the values, so a case can aim at one field kind at a time. The compiled decode
 * is also run beside a reference decoder, and both results, errors included, are reduced to text
 * and compared. The later tests cover changes to a filter's rules, derived records, the default
 * filters and the printed form of records.
 */
#include "sdk/dna/kelto_dna_filter.h"

#include <gtest/gtest.h>

#include <random>

#include "sdk/auth/convert.h"
#include "sdk/dna/kelto_dna_custom_avatar.h"
#include "sdk/dna/kelto_dna_default_avatar.h"
#include "sdk/dna/kelto_dna_default_item.h"
#include "tests/sdk/dna_reference_decoder.h"

namespace {

using KeltoEntities::DNA::FieldTable;
using KeltoEntities::DNA::KeltoText;
using KeltoServices::DNA::DnaError;
using KeltoServices::DNA::DnaValue;
using KeltoServices::DNA::KeltoDNAFilter;
using kelto::Color;

// One field of each kind, to aim rules at.
struct Probe {
  // The defaults show whether a rule wrote a field: a skipped rule leaves false, 0, no text or the
  // clear colour, and the skip cases in the table rely on that.
  bool flag = false;
  uint32_t number = 0;
  KeltoText text;
  Color color = Color::Clear();
  // Ties the name a rule uses as its id to a member pointer, whose type decides which rule types
  // suit the field. The match is exact: a rule for "Number" does not reach "number". The table is
  // built on the first call and shared afterwards.
  static const FieldTable<Probe>& Fields() {
    static const FieldTable<Probe> t = {
        {"flag", &Probe::flag}, {"number", &Probe::number}, {"text", &Probe::text}, {"color", &Probe::color}};
    return t;
  }
};

// The id and type are pasted in without escaping and values is inserted as raw JSON, so callers
// must pass text that is already valid there. The default gives an empty list, which the Int, Bool
// and Color cases use.
std::string Rule(const std::string& id, const std::string& type, int gene, int start, int length,
                 const std::string& values = "[]") {
  return R"({"id":")" + id + R"(","type":")" + type + R"(","gene":)" + std::to_string(gene) +
         R"(,"start":)" + std::to_string(start) + R"(,"length":)" + std::to_string(length) +
         R"(,"values":)" + values + "}";
}

// A filter file of the given rules.
std::string L(std::initializer_list<std::string> rules) {
  std::string out = "[";
  // The text starts as a lone bracket of size 1, so only the first rule goes in without a comma
  // before it.
  for (const auto& r : rules) out.append(out.size() > 1 ? "," : "").append(r);
  return out.append("]");
}

// Each hex digit becomes four bits, highest first: "a5" gives 10100101, so the first four bits
// read 10 and the next four read 5.
std::string Bits(const std::string& hex) { return KeltoUtils::Convert::HexStringToBinary(hex); }

struct Case {
  const char* name;
  std::string filter;  // a JSON array of rules
  std::string dna;     // bit string
  std::function<void(const Probe&)> check;
};

TEST(FilterDNA, RulesTable) {
  // Genes are 32 bits wide, so gene 1 start 2 means position 1 x 32 + 2 = 34. The pattern 0010
  // begins at 32, which puts the bits 10, value 2, at 34 and 35.
  const std::string gene1 = std::string(32, '0') + "0010" + std::string(28, '0');
  // Some results are easy to get wrong. A Bool of 11 is false, so it is not a test for nonzero.
  // Gene 0 start 30 length 8 reads positions 30 to 37, across the gene boundary. Map and Range
  // pairs are tried in file order, so 7 falls in both ranges and takes the first, while 12 is only
  // in the second. An unknown id is dropped before its bits are checked.
  const Case cases[] = {
      {"start 0 length 4 of a5 reads 10", L({Rule("number", "Int", 0, 0, 4)}), Bits("a5"),
       [](const Probe& p) { EXPECT_EQ(p.number, 10u); }},
      {"start 4 length 4 of a5 reads 5", L({Rule("number", "Int", 0, 4, 4)}), Bits("a5"),
       [](const Probe& p) { EXPECT_EQ(p.number, 5u); }},
      {"gene 1 start 2 reads from position 34", L({Rule("number", "Int", 1, 2, 2)}), gene1,
       [](const Probe& p) { EXPECT_EQ(p.number, 2u); }},
      {"a rule may run past its gene", L({Rule("number", "Int", 0, 30, 8)}), std::string(30, '0') + "11111111" + std::string(26, '0'),
       [](const Probe& p) { EXPECT_EQ(p.number, 255u); }},
      {"32 bits with the top bit set stay unsigned", L({Rule("number", "Int", 0, 0, 32)}), Bits("80000001"),
       [](const Probe& p) { EXPECT_EQ(p.number, 0x80000001u); }},
      {"Bool of 01 is true", L({Rule("flag", "Bool", 0, 0, 2)}), "01",
       [](const Probe& p) { EXPECT_TRUE(p.flag); }},
      {"Bool of 11 is false", L({Rule("flag", "Bool", 0, 0, 2)}), "11",
       [](const Probe& p) { EXPECT_FALSE(p.flag); }},
      {"Color ff 80 00", L({Rule("color", "Color", 0, 0, 24)}), Bits("ff8000"),
       [](const Probe& p) { EXPECT_EQ(p.color, Color(1, 128 / 255.0f, 0, 1)); }},
      {"Color ignores bits after the 24th", L({Rule("color", "Color", 0, 0, 32)}), Bits("0000ffff"),
       [](const Probe& p) { EXPECT_EQ(p.color, Color(0, 0, 1, 1)); }},
      {"Map: first match wins", L({Rule("text", "Map", 0, 0, 4, R"([{"value":0,"key":"A"},{"value":0,"key":"B"}])")}), "0000",
       [](const Probe& p) { EXPECT_EQ(p.text, "A"); }},
      {"Map value as a string of digits", L({Rule("text", "Map", 0, 0, 4, R"([{"value":"1","key":"A"},{"value":"10","key":"B"}])")}), "1010",
       [](const Probe& p) { EXPECT_EQ(p.text, "B"); }},
      {"Map without a match leaves the field", L({Rule("text", "Map", 0, 0, 4, R"([{"value":1,"key":"A"}])")}), "0000",
       [](const Probe& p) { EXPECT_FALSE(p.text); }},
      {"Map stops at the match before a bad pair", L({Rule("text", "Map", 0, 0, 1, R"([{"value":0,"key":"A"},{"value":"x","key":"B"}])")}), "0",
       [](const Probe& p) { EXPECT_EQ(p.text, "A"); }},
      {"Range [0,9] L before [5,20] H gives L for 7", L({Rule("text", "Range", 0, 0, 5, R"([{"value":[0,9],"key":"L"},{"value":[5,20],"key":"H"}])")}), "00111",
       [](const Probe& p) { EXPECT_EQ(p.text, "L"); }},
      {"Range gives H for 12", L({Rule("text", "Range", 0, 0, 5, R"([{"value":[0,9],"key":"L"},{"value":[5,20],"key":"H"}])")}), "01100",
       [](const Probe& p) { EXPECT_EQ(p.text, "H"); }},
      {"Range: 21 leaves the field", L({Rule("text", "Range", 0, 0, 5, R"([{"value":[0,9],"key":"L"},{"value":[5,20],"key":"H"}])")}), "10101",
       [](const Probe& p) { EXPECT_FALSE(p.text); }},
      {"lower-case type", L({Rule("number", "int", 0, 0, 4)}), "0110",
       [](const Probe& p) { EXPECT_EQ(p.number, 6u); }},
      {"misspelled type is skipped", L({Rule("number", "Integer", 0, 0, 4)}), "0110",
       [](const Probe& p) { EXPECT_EQ(p.number, 0u); }},
      {"id in another letter case is skipped", L({Rule("Number", "Int", 0, 0, 4)}), "0110",
       [](const Probe& p) { EXPECT_EQ(p.number, 0u); }},
      {"type that does not suit the field is skipped", L({Rule("flag", "Int", 0, 0, 1), Rule("text", "Bool", 0, 0, 1)}), "1",
       [](const Probe& p) { EXPECT_FALSE(p.flag); EXPECT_FALSE(p.text); }},
      {"later rule with the same id wins", L({Rule("number", "Int", 0, 0, 2), Rule("number", "Int", 0, 2, 2)}), "0111",
       [](const Probe& p) { EXPECT_EQ(p.number, 3u); }},
      {"unknown id is skipped even with bad bits", L({Rule("nothing", "Int", 5, 0, 40)}), "0",
       [](const Probe& p) { EXPECT_EQ(p.number, 0u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KeltoDNAFilter filter(c.filter);
    // The decoded record is a temporary that lives until the check returns, so a check must not
    // keep a reference to it.
    c.check(*filter.FilterDNA<Probe>(c.dna));
  }
}

TEST(FilterDNA, FaultsFailTheWholeDecode) {
  // One bad rule must make the decode throw instead of returning a partly filled record. An
  // undefined type does not excuse bad bits: length 8 on a DNA of 4 characters still fails,
  // whereas an unknown id in the table above is skipped.
  const struct {
    const char* name;
    std::string filter, dna;
  } cases[] = {
      {"bits past the end", L({Rule("number", "Int", 0, 2, 4)}), "0000"},
      {"negative start", L({Rule("number", "Int", 0, -1, 2)}), "0000"},
      {"more than 32 bits", L({Rule("number", "Int", 0, 0, 33)}), std::string(40, '0')},
      {"zero bits", L({Rule("number", "Int", 0, 0, 0)}), "0000"},
      {"a character other than 0 and 1", L({Rule("number", "Int", 0, 0, 4)}), "0120"},
      {"undefined type still needs valid bits", L({Rule("number", "Nope", 0, 0, 8)}), "0000"},
      {"Color under 24 bits", L({Rule("color", "Color", 0, 0, 16)}), std::string(24, '1')},
      {"Map without values", R"([{"id":"text","type":"Map","gene":0,"start":0,"length":1}])", "0"},
      {"Map pair that is not an integer", L({Rule("text", "Map", 0, 0, 1, R"([{"value":"x","key":"A"}])")}), "0"},
      {"Map pair that is negative", L({Rule("text", "Map", 0, 0, 1, R"([{"value":-1,"key":"A"}])")}), "0"},
      {"Range pair that is not an array", L({Rule("text", "Range", 0, 0, 1, R"([{"value":3,"key":"A"}])")}), "0"},
      {"Range pair with one integer", L({Rule("text", "Range", 0, 0, 1, R"([{"value":[3],"key":"A"}])")}), "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built outside EXPECT_THROW on purpose: these filters must load, bad Map and Range pairs
    // included, and the fault must appear only when a DNA is decoded.
    const KeltoDNAFilter filter(c.filter);
    EXPECT_THROW(filter.FilterDNA<Probe>(c.dna), DnaError);
  }
}

// What a decode gave: the fields, or the error's text.
template <class T>
std::string Outcome(const std::function<std::shared_ptr<T>()>& decode) {
  // Only DnaError becomes text; another exception type leaves the function and fails the test
  // instead of passing as an outcome.
  try {
    const auto r = decode();
    // Probe has no ToString, so its fields are joined by hand, and if constexpr keeps the other
    // branch from being compiled for it. An absent text prints as "(none)", apart from an empty
    // one.
    if constexpr (std::is_same_v<T, Probe>)
      return std::to_string(r->flag) + "|" + std::to_string(r->number) + "|" + r->text.value_or("(none)") + "|" +
             std::to_string(r->color.r) + "," + std::to_string(r->color.g) + "," + std::to_string(r->color.b) + "," +
             std::to_string(r->color.a);
    else
      return r->ToString();
  } catch (const DnaError& e) {
    return std::string("error: ") + e.what();
  }
}

TEST(FilterDNA, TheCompiledPlanAgreesWithTheRulesReadOneByOne) {
  std::string twelveBitMap = "[";
  // Gives keys k0, k7 and so on up to k2996, which is 429 good pairs numbered 0 to 428, so the bad
  // pair added next is number 429. The bits 101110110100 are 2996 and match the last good pair;
  // the value 1 matches none and runs into the bad one.
  for (int v = 0; v < 3000; v += 7) twelveBitMap += R"({"value":)" + std::to_string(v) + R"(,"key":"k)" + std::to_string(v) + R"("},)";
  twelveBitMap += R"({"value":"bad","key":"x"}])";
  const std::string zeros(64, '0');
  // The cases fix the order of the checks as well as the results: a rule's length is checked
  // before its position, its bits before the Color minimum, and an earlier rule's fault is
  // reported before a later one's. In the word-crossing case, gene 1 start 28 is position 60, so
  // four zeros and four ones give 15.
  const struct {
    const char* name;
    std::string filter, dna;
    const char* expect;  // part of the outcome
  } cases[] = {
      {"a bad character no rule reads", L({Rule("number", "Int", 0, 0, 4), Rule("flag", "Bool", 0, 8, 1)}),
       "0101xx??1", "1|5|"},
      {"a bad character in the second rule", L({Rule("number", "Int", 0, 0, 4), Rule("flag", "Bool", 0, 5, 2)}),
       "010100x0", "rule 1 (\"flag\"): bit 6 is not 0 or 1"},
      {"a DNA too short for the last rule", L({Rule("number", "Int", 0, 0, 4), Rule("color", "Color", 0, 4, 24)}),
       "0101" + std::string(20, '1'), "rule 1 (\"color\"): bits 4 to 27 lie outside the DNA of 24 bits"},
      {"a bad length before bits outside", L({Rule("flag", "Int", 0, 0, 40), Rule("number", "Int", 9, 0, 4)}), "01",
       "rule 0 (\"flag\"): length 40 is not 1 to 32 bits"},
      {"a short Color after its bits are checked", L({Rule("color", "Color", 0, 0, 16)}), "1111x111" + zeros,
       "bit 4 is not 0 or 1"},
      {"a short Color with good bits", L({Rule("color", "Color", 0, 0, 16)}), zeros,
       "a Color rule needs at least 24 bits, not 16"},
      {"bits across a word", L({Rule("number", "Int", 1, 28, 8)}), zeros + "1111000011110000" + zeros, "|15|"},
      {"a 28-bit Color", L({Rule("color", "Color", 0, 3, 28)}), "000" + std::string(8, '1') + std::string(20, '0') + "1",
       "1.000000,0.000000,0.000000,1.000000"},
      {"a long Map matched before its bad pair", L({Rule("text", "Map", 0, 0, 12, twelveBitMap)}),
       "101110110100", "k2996"},
      {"a long Map meets its bad pair", L({Rule("text", "Map", 0, 0, 12, twelveBitMap)}), "000000000001",
       "value of pair 429 is not an unsigned 32-bit integer"},
      {"a long Range", L({Rule("text", "Range", 0, 4, 12, R"([{"value":[0,99],"key":"lo"},{"value":[100,4095],"key":"hi"}])")}),
       "0000111111111111", "hi"},
      {"rules far into a long DNA", L({Rule("number", "Int", 40, 0, 6), Rule("flag", "Bool", 0, 0, 1)}),
       "1" + std::string(40 * 32 - 1, '0') + "101010", "1|42|"},
      {"a rule with a negative start", L({Rule("flag", "Bool", 0, 0, 1), Rule("number", "Int", 0, -3, 4)}), zeros,
       "rule 1 (\"number\"): bits -3 to 0 lie outside"},
      {"an undefined type with bad bits", L({Rule("number", "Nope", 0, 0, 3)}), "01z", "bit 2 is not 0 or 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const KeltoDNAFilter filter(c.filter);
    const auto planned = Outcome<Probe>([&] { return filter.FilterDNA<Probe>(c.dna); });
    EXPECT_EQ(planned, Outcome<Probe>([&] { return tests::ReferenceDecode<Probe>(filter, c.dna); }));
    // Agreement alone would also hold if both decoders made the same mistake, so the outcome must
    // contain the expected text too.
    EXPECT_NE(planned.find(c.expect), std::string::npos) << planned;
  }

  // The default filters on many DNAs, into each record type.
  const auto avatar = KeltoDNAFilter::DefaultAvatarFilter();
  const auto item = KeltoDNAFilter::DefaultItemFilter();
  // The fixed seed gives the same DNAs on every run, so a failure can be repeated; the hex is
  // printed with it.
  std::mt19937 rng(3);
  for (int n = 0; n < 300; ++n) {
    std::string hex;
    // The length is drawn once per DNA, from 20 to 35 digits or 80 to 140 bits. That falls on both
    // sides of the 96 and 128 bits used for avatars and items further down, so short DNAs are
    // compared as well.
    for (int i = 0, len = 20 + int(rng() % 16); i < len; ++i) hex += "0123456789abcdef"[rng() % 16];
    const auto bits = Bits(hex);
    using Custom = Tarnfell::KeltoIntegration::KeltoDNACustomAvatar;
    using KeltoEntities::DNA::KeltoDNADefaultAvatar;
    using KeltoEntities::DNA::KeltoDNADefaultItem;
    EXPECT_EQ(Outcome<Custom>([&] { return avatar.FilterDNA<Custom>(bits); }),
              Outcome<Custom>([&] { return tests::ReferenceDecode<Custom>(avatar, bits); }))
        << hex;
    // The same avatar filter fills the base record here. Rules for fields that only the custom
    // avatar has, such as mask, are unknown ids for this type and must be skipped the same way by
    // both decoders.
    EXPECT_EQ(Outcome<KeltoDNADefaultAvatar>([&] { return avatar.FilterDNA<KeltoDNADefaultAvatar>(bits); }),
              Outcome<KeltoDNADefaultAvatar>([&] { return tests::ReferenceDecode<KeltoDNADefaultAvatar>(avatar, bits); }))
        << hex;
    EXPECT_EQ(Outcome<KeltoDNADefaultItem>([&] { return item.FilterDNA<KeltoDNADefaultItem>(bits); }),
              Outcome<KeltoDNADefaultItem>([&] { return tests::ReferenceDecode<KeltoDNADefaultItem>(item, bits); }))
        << hex;
  }
}

TEST(FilterDNA, APlanFollowsItsFiltersRules) {
  KeltoDNAFilter filter(L({Rule("number", "Int", 0, 0, 4)}));
  // The first four bits, 0110, give 6. This decode comes before the copy is made, so the copy is
  // taken from a filter that has already been used.
  EXPECT_EQ(filter.FilterDNA<Probe>("01101")->number, 6u);
  // A copy compiles its own plan from its own rules.
  KeltoDNAFilter copy = filter;
  copy.rules[0].length = 5;
  // With length 5 the copy reads all of 01101, which is 13; the original must still read four bits
  // and give 6.
  EXPECT_EQ(copy.FilterDNA<Probe>("01101")->number, 13u);
  EXPECT_EQ(filter.FilterDNA<Probe>("01101")->number, 6u);
  // A rule added after the first decode counts.
  filter.rules.push_back(copy.rules[0]);
  // The added rule starts as the copy's five-bit Int rule and is turned into a one-bit Bool on
  // flag at position 4, where 01101 has a 1.
  filter.rules.back().id = "flag";
  filter.rules.back().kind = KeltoServices::DNA::KeltoDNAType::Bool;
  filter.rules.back().length = 1;
  filter.rules.back().start = 4;
  EXPECT_TRUE(filter.FilterDNA<Probe>("01101")->flag);
  // Plans are per record type.
  EXPECT_EQ(filter.FilterDNA<Probe>("00011")->number, 1u);
}

TEST(FilterDNA, FilterFileFaultsAreReported) {
  using KeltoServices::DNA::FilterFormatError;
  // These faults must surface when the filter is built, unlike a bad Map or Range pair, which
  // waits for a decode. The braces matter: with parentheses the statement would declare a new
  // variable named bad instead of building a filter from the string.
  for (std::string bad : {"{}", "[1]", "[{\"gene\":1e99999}]", "[{\"gene\":\"x\"}]", "[{\"values\":3}]", "not json", "[{\"id\":3}]"})
    EXPECT_THROW(KeltoDNAFilter{bad}, FilterFormatError) << bad;
  // Keys in any letter case; unknown keys ignored; missing keys empty.
  const KeltoDNAFilter f(R"([{"ID":"number","Type":"INT","GENE":0,"Start":1,"LENGTH":3,"extra":true}])");
  ASSERT_EQ(f.rules.size(), 1u);
  // Start 1 length 3 of 0101 reads 101, which is 5, so the oddly cased keys were all taken up.
  EXPECT_EQ(f.FilterDNA<Probe>("0101")->number, 5u);
  EXPECT_FALSE(f.rules[0].description);
}

TEST(FilterDNA, DerivedRecordGetsItsRedeclaredField) {
  const KeltoDNAFilter filter(L({Rule("secondary_color", "Color", 0, 0, 24),
                              Rule("mask", "Map", 0, 0, 1, R"([{"value":1,"key":"skull"}])")}));
  // Both rules start at bit 0 and may overlap: the 24 bits give red, and the first of them is a 1,
  // which maps to "skull".
  const auto custom = filter.FilterDNA<Tarnfell::KeltoIntegration::KeltoDNACustomAvatar>(Bits("ff0000"));
  EXPECT_EQ(custom->secondary_color, Color(1, 0, 0, 1));
  // The hidden base field keeps its default.
  EXPECT_EQ(static_cast<const KeltoEntities::DNA::KeltoDNADefaultAvatar&>(*custom).secondary_color, Color::Clear());
  EXPECT_EQ(custom->mask, "skull");
  // Run-time lookup by name finds the derived field too.
  KeltoEntities::DNA::KeltoDNARecord& asRecord = *custom;
  auto slot = asRecord.FindField("secondary_color");
  ASSERT_TRUE(std::holds_alternative<Color*>(slot));
  // Comparing addresses shows that the lookup through the base reference reaches the derived
  // member, not the hidden base field of the same name.
  EXPECT_EQ(std::get<Color*>(slot), &custom->secondary_color);
}

TEST(FilterDNAMap, SignedValuesAndOneEntryPerProducingRule) {
  // Without a record type, ids need not name fields and 32-bit values are signed: fffffffe reads
  // as -2, so negative Map and Range values are allowed here, though the record form rejects them.
  // Bit 31 is the last one, a 0, hence false.
  const KeltoDNAFilter filter(L({Rule("n", "Int", 0, 0, 32), Rule("b", "Bool", 0, 31, 1),
                              Rule("m", "Map", 0, 0, 32, R"([{"value":-2,"key":"minus two"}])"),
                              Rule("r", "Range", 0, 0, 32, R"([{"value":[-5,-1],"key":"neg"}])"),
                              Rule("miss", "Map", 0, 0, 4, R"([{"value":3,"key":"x"}])"),
                              Rule("skip", "Whatever", 0, 0, 4)}));
  const auto map = filter.FilterDNA(Bits("fffffffe"));
  EXPECT_EQ(std::get<int32_t>(map.at("n")), -2);
  EXPECT_FALSE(std::get<bool>(map.at("b")));
  EXPECT_EQ(std::get<std::string>(map.at("m")), "minus two");
  EXPECT_EQ(std::get<std::string>(map.at("r")), "neg");
  // The first four bits are 1111, which is not 3, so the rule adds no entry. Callers must expect a
  // missing key, since at() would throw.
  EXPECT_EQ(map.count("miss"), 0u);
  EXPECT_EQ(map.count("skip"), 0u);
}

TEST(FilterDNAMap, RepeatedIdFailsWhereTheRecordFormLetsTheLastWin) {
  // The rules read 01 and then 11 from 0111. The record form overwrites 1 with 3, while the map
  // form refuses the second entry for the same id.
  const KeltoDNAFilter filter(L({Rule("number", "Int", 0, 0, 2), Rule("number", "Int", 0, 2, 2)}));
  EXPECT_THROW(filter.FilterDNA("0111"), DnaError);
  EXPECT_EQ(filter.FilterDNA<Probe>("0111")->number, 3u);
}

// The shipped filters must fill every field of the records, for any DNA.
TEST(DefaultFilters, FillEveryFieldOfEveryRecord) {
  const auto avatarFilter = KeltoDNAFilter::DefaultAvatarFilter();
  const auto itemFilter = KeltoDNAFilter::DefaultItemFilter();
  std::mt19937 rng(7);
  auto randomHex = [&](int digits) {
    std::string s;
    for (int i = 0; i < digits; ++i) s += "0123456789abcdef"[rng() % 16];
    return s;
  };
  // Looks from fields to rules: each field name needs at least one rule with that id. A rule whose
  // id matches no field goes unnoticed here.
  auto everyRuleApplies = [](const KeltoDNAFilter& f, const std::vector<std::string_view>& names) {
    for (auto name : names) {
      bool covered = false;
      for (const auto& r : f.rules) covered |= r.id == name;
      EXPECT_TRUE(covered) << name;
    }
  };
  everyRuleApplies(avatarFilter, Tarnfell::KeltoIntegration::KeltoDNACustomAvatar().FieldNames());
  everyRuleApplies(itemFilter, KeltoEntities::DNA::KeltoDNADefaultItem().FieldNames());
  for (int i = 0; i < 200; ++i) {
    // 24 digits make 96 bits, three genes, and 32 digits make 128 bits, four genes, the same sizes
    // as in the known decodes below.
    const auto dnaA = Bits(randomHex(24)), dnaI = Bits(randomHex(32));
    const auto custom = avatarFilter.FilterDNA<Tarnfell::KeltoIntegration::KeltoDNACustomAvatar>(dnaA);
    const auto avatar = avatarFilter.FilterDNA<KeltoEntities::DNA::KeltoDNADefaultAvatar>(dnaA);
    for (const auto* text : {&custom->human_skin_color, &custom->human_hair_color, &custom->human_eye_color,
                             &custom->hair_styles, &custom->mask, &custom->hat, &avatar->hair_styles})
      EXPECT_TRUE(text->has_value());
    // A decoded Color has alpha 1 even when it is black, while an unwritten field stays clear with
    // alpha 0, so alpha alone shows that a rule filled it.
    EXPECT_EQ(custom->primary_color.a, 1.0f);
    EXPECT_EQ(custom->secondary_color.a, 1.0f);
    EXPECT_EQ(avatar->secondary_color.a, 1.0f);
    const auto item = itemFilter.FilterDNA<KeltoEntities::DNA::KeltoDNADefaultItem>(dnaI);
    EXPECT_TRUE(item->classical_element.has_value());
    EXPECT_TRUE(item->weapon_material.has_value());
    EXPECT_EQ(item->primary_color.a, 1.0f);
    EXPECT_EQ(item->secondary_color.a, 1.0f);
  }
  // Every filter builds anew on each read.
  EXPECT_EQ(KeltoDNAFilter::DefaultAvatarFilter().rules.size(), avatarFilter.rules.size());
}

TEST(DefaultFilters, KnownAvatarAndItemDecode) {
  // gene 0: sex 1, strength 0, type 1, skin 3, hair 2, eye 7, style 5 (Long), mask 3, hat 1
  // = 1 0 1 0011 010 111 101 011 001 0000000000, then two colours.
  const std::string gene0 = "10100110101111010110010000000000";
  // Each colour takes a whole 32-bit gene, but only its first 24 bits count, so the second colour
  // starts at position 64.
  const std::string dna = gene0 + Bits("ff000000") + Bits("00ff0000");
  const auto a = KeltoDNAFilter::DefaultAvatarFilter().FilterDNA<Tarnfell::KeltoIntegration::KeltoDNACustomAvatar>(dna);
  EXPECT_TRUE(a->sex_bio);
  EXPECT_FALSE(a->body_strength);
  EXPECT_TRUE(a->body_type);
  EXPECT_EQ(a->human_skin_color, "e0d0bb");
  EXPECT_EQ(a->human_hair_color, "341c0d");
  EXPECT_EQ(a->human_eye_color, "3d0d04");
  EXPECT_EQ(a->hair_styles, "Long");
  EXPECT_EQ(a->mask, "skull");
  EXPECT_EQ(a->hat, "cap");
  EXPECT_EQ(a->primary_color, Color(1, 0, 0, 1));
  EXPECT_EQ(a->secondary_color, Color(0, 1, 0, 1));

  // element 200 (Fire), material 2 (Flint), damage 17, range 3; power 9, magic 1000.
  const std::string item0 = "11001000" "10" "00010001" "00000011" "000000";
  const std::string item1 = "00001001" "0000001111101000" "00000000";
  const auto i = KeltoDNAFilter::DefaultItemFilter().FilterDNA<KeltoEntities::DNA::KeltoDNADefaultItem>(
      item0 + item1 + Bits("0000ff00") + Bits("80808000"));
  EXPECT_EQ(i->classical_element, "Fire");
  EXPECT_EQ(i->weapon_material, "Flint");
  EXPECT_EQ(i->damage_nd, 17u);
  EXPECT_EQ(i->range_nd, 3u);
  EXPECT_EQ(i->power_nd, 9u);
  EXPECT_EQ(i->magical_exp, 1000u);
  EXPECT_EQ(i->primary_color, Color(0, 0, 1, 1));
}

TEST(Records, TextForms) {
  const KeltoEntities::DNA::KeltoDNADefaultAvatar empty;
  // An absent text prints as nothing after the colon, which leaves two spaces before the bar, and
  // a colour prints with three decimals, alpha included.
  EXPECT_EQ(empty.ToString(),
            "sex_bio: False | body_strength: False | human_skin_color:  | human_hair_color:  | "
            "human_eye_color:  | hair_styles:  | primary_color: RGBA(0.000, 0.000, 0.000, 0.000) | "
            "secondary_color: RGBA(0.000, 0.000, 0.000, 0.000)");
  KeltoEntities::DNA::KeltoDNADefaultItem item;
  item.classical_element = "Water";
  item.damage_nd = 3;
  item.primary_color = Color(1, 0.5f, 0, 1);
  EXPECT_EQ(item.ToString(),
            "classical_element: Water | damage_nd: 3 | range_nd: 0 | power_nd: 0 | magical_exp: 0 | "
            "weapon_material:  | primary_color: RGBA(1.000, 0.500, 0.000, 1.000) | "
            "secondary_color: RGBA(0.000, 0.000, 0.000, 0.000)");
  Tarnfell::KeltoIntegration::KeltoDNACustomAvatar custom;
  custom.sex_bio = true;
  custom.mask = "skull";
  // The first 19 characters are compared, enough to show that True is capitalised and that the
  // base field comes first.
  EXPECT_EQ(custom.ToString().substr(0, 19), "sex_bio: True | bod");
  // The unset hat still gets its label, and the two derived fields stand next to each other in
  // this order.
  EXPECT_NE(custom.ToString().find("| mask: skull | hat: "), std::string::npos);
}

}  // namespace
