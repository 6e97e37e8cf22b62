/*
 * Checks the three colour tables entry by entry, then the string lookup and random pick that work
 * on them, and last the HTML colour parser and its text form. Table entries are six hex digits
 * with no hash, while the parser refuses hex without one, so the two groups of tests feed opposite
 * spellings. Expected colours are built from bytes, because the tables are written in bytes and
 * Color holds floats.
 */
#include "sdk/dna/natural_colors.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/engine/random.h"
#include "sdk/dna/html_color.h"

namespace {

using platform::Color;

// Takes channels as bytes from 0 to 255 and scales them to the 0 to 1 range of Color, so 177
// becomes about 0.694. Alpha is fixed at 1, which tells a found colour from the transparent result
// of a failed lookup.
Color Opaque(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1); }

TEST(NaturalColors, TablesInOrder) {
  using KeltoConsts::NaturalHairColors;
  using KeltoConsts::NaturalSkinColors;
  using DefaultNamespace::NaturalEyeColors;
  EXPECT_EQ(NaturalHairColors::HColors(),
            (std::vector<std::string>{"b1b1b1", "070504", "341c0d", "62422e", "914329", "cd622b", "ad7b41", "e4b877"}));
  EXPECT_EQ(NaturalSkinColors::SkinColors(),
            (std::vector<std::string>{"f9d4ab", "efd2c4", "e2c6c2", "e0d0bb", "ebb77d", "dca788", "cda093", "ccab80",
                                      "c58351", "b37652", "81574b", "8a6743", "7a3e10", "5c2a19", "472422", "362714"}));
  EXPECT_EQ(NaturalEyeColors::EyeColors(),
            (std::vector<std::string>{"b5d6e0", "90b4ca", "a7ad7f", "7c8b4f", "c4a05f", "a97e33", "7a3411", "3d0d04"}));
}

TEST(NaturalColors, LookupIgnoresCaseAndWantsNoHash) {
  const struct {
    Color (*lookup)(std::string_view);
    const char* text;
    Color want;
  } cases[] = {
      {&KeltoConsts::NaturalHairColors::GetColorByString, "B1B1B1", Opaque(177, 177, 177)},
      {&KeltoConsts::NaturalHairColors::GetColorByString, "e4b877", Opaque(0xe4, 0xb8, 0x77)},
      {&KeltoConsts::NaturalSkinColors::GetColorByString, "362714", Opaque(0x36, 0x27, 0x14)},
      {&DefaultNamespace::NaturalEyeColors::GetColorByString, "3D0d04", Opaque(0x3d, 0x0d, 0x04)},
      // Not in the table: transparent black.
      {&KeltoConsts::NaturalHairColors::GetColorByString, "#b1b1b1", Color::Clear()},
      {&KeltoConsts::NaturalHairColors::GetColorByString, "ffffff", Color::Clear()},
      {&KeltoConsts::NaturalSkinColors::GetColorByString, "b1b1b1", Color::Clear()},
  };
  for (const auto& c : cases) EXPECT_EQ(c.lookup(c.text), c.want) << c.text;
}

TEST(NaturalColors, RandomSkinGivesEveryEntryAndNothingElse) {
  // The fixed seed makes draws from this generator repeat from run to run, so the coverage check
  // at the end does not depend on luck.
  platform::Random::InitState(11);
  std::set<std::string> allowed(KeltoConsts::NaturalSkinColors::SkinColors().begin(),
                                KeltoConsts::NaturalSkinColors::SkinColors().end());
  std::set<std::string> seen;
  // With 16 entries, 2000 even draws give about 125 of each, so an entry that never turns up
  // points to the range of the pick and not to chance.
  for (int i = 0; i < 2000; ++i) {
    const Color c = KeltoConsts::NaturalSkinColors::GetRandom();
    char hex[7];
    // Adding 0.5 rounds to the nearest byte. A channel of 249 may come back as 248.99998 after the
    // trip through float, and plain truncation would print f8 instead of f9.
    std::snprintf(hex, sizeof hex, "%02x%02x%02x", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f));
    ASSERT_EQ(c.a, 1.0f);
    ASSERT_TRUE(allowed.count(hex)) << hex;
    seen.insert(hex);
  }
  // The loop has shown that nothing foreign was drawn; equality adds that the first and last
  // entries are reachable too.
  EXPECT_EQ(seen, allowed);
}

TEST(HtmlColor, ParsesHexFormsAndNames) {
  EXPECT_EQ(KeltoUtils::ParseHtmlColor("#ff0000"), Color(1, 0, 0, 1));
  EXPECT_EQ(KeltoUtils::ParseHtmlColor("#F00"), Color(1, 0, 0, 1));
  EXPECT_EQ(KeltoUtils::ParseHtmlColor("#00ff0080"), Color(0, 1, 0, 128 / 255.0f));
  EXPECT_EQ(KeltoUtils::ParseHtmlColor("Red"), Color(1, 0, 0, 1));
  // Three, six and eight digits pass above; here five and seven digits, a lone hash, a missing
  // hash and a letter beyond f must each give an empty result.
  for (const char* bad : {"#", "", "ff0000", "#ff00f", "#gg0000", "#ff00000"})
    EXPECT_FALSE(KeltoUtils::ParseHtmlColor(bad)) << bad;
  EXPECT_EQ(KeltoUtils::ColorText(Color(1, 128 / 255.0f, 0, 1)), "RGBA(1.000, 0.502, 0.000, 1.000)");
}

}  // namespace
