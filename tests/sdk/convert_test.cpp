/*
 * Runs the text converters on small tables of known answers: Base64 in the standard and URL
 * alphabets, hexadecimal to bytes, and hexadecimal to a string of 0s and 1s. Checks of error
 * wording go through Message, which turns a thrown FormatError into its text. HexStringToBinary
 * reports a digit it cannot map as KeyNotFoundError instead, so its failures are checked by type.
 */
#include "sdk/auth/convert.h"

#include <gtest/gtest.h>

#include "sdk/auth/base64_url_decoder.h"

namespace {

using KeltoUtils::Convert;
using KeltoUtils::FormatError;
using Bytes = std::vector<uint8_t>;

// Returns a fixed marker when f ends normally, so a missing error shows up as a text mismatch. An
// exception that is not a FormatError leaves the function and fails the test.
std::string Message(const std::function<void()>& f) {
  try {
    f();
  } catch (const FormatError& e) {
    return e.what();
  }
  return "<no FormatError>";
}

TEST(ConvertDecodeBase64, PadsByLengthAndMapsUrlAlphabet) {
  struct Case {
    std::string in;
    Bytes out;
  } cases[] = {
      {"", {}},
      {"TWFu", {'M', 'a', 'n'}},        // 4k: nothing added
      {"TWE", {'M', 'a'}},              // 4k + 3: "=" added
      {"TQ", {'M'}},                    // 4k + 2: "==" added
      {"-_-_", {0xfb, 0xff, 0xbf}},     // "-" is "+", "_" is "/"
      {"eyJhIjoxfQ", {'{', '"', 'a', '"', ':', '1', '}'}},
  };
  for (const auto& c : cases) EXPECT_EQ(Convert::DecodeBase64(c.in), c.out) << c.in;
}

TEST(ConvertDecodeBase64, LengthFourKPlusOneFailsWithTheInputAsMessage) {
  // Five characters are 4k + 1: the one left over carries six bits, too few for a byte, so no
  // padding can complete it.
  EXPECT_EQ(Message([] { Convert::DecodeBase64("TWFuT"); }), "TWFuT");
  EXPECT_EQ(Message([] { Convert::DecodeBase64("a"); }), "a");
  // Other faults are format errors too, never a crash or garbage.
  EXPECT_THROW(Convert::DecodeBase64("TW!u"), FormatError);
  EXPECT_THROW(Convert::DecodeBase64("T=Fu"), FormatError);
}

TEST(ConvertHexToByteArray, Table) {
  struct Case {
    std::string in;
    Bytes out;
  } cases[] = {
      {"", {}},
      {"0x", {}},
      {"0x0a0B", {0x0a, 0x0b}},
      {"abc", {0x0a, 0xbc}},  // odd count: the first digit stands alone
      {"0xf", {0x0f}},
      {"FFee00", {0xff, 0xee, 0x00}},
  };
  for (const auto& c : cases) EXPECT_EQ(Convert::HexToByteArray(c.in), c.out) << c.in;
}

TEST(ConvertHexToByteArray, BadDigitNamesCharacterAndIndex) {
  // Only a lower-case "0x" is a prefix, so X is the digit at index 1.
  EXPECT_EQ(Message([] { Convert::HexToByteArray("0X12"); }),
            "Character 'X' at index '1' is not valid alphanumeric character.");
  // The index counts from the start of the whole text, prefix included: in 0x12g4 the g stands at
  // 4, not at 2.
  EXPECT_EQ(Message([] { Convert::HexToByteArray("0x12g4"); }),
            "Character 'g' at index '4' is not valid alphanumeric character.");
  EXPECT_EQ(Message([] { Convert::HexToByteArray("z"); }),
            "Character 'z' at index '0' is not valid alphanumeric character.");
}

TEST(ConvertFromCharacterToByte, ShiftsAndCutsToAByte) {
  EXPECT_EQ(Convert::FromCharacterToByte('a', 0, 0), 0x0a);
  EXPECT_EQ(Convert::FromCharacterToByte('F', 0, 4), 0xf0);
  EXPECT_EQ(Convert::FromCharacterToByte('9', 0, 4), 0x90);
  EXPECT_EQ(Convert::FromCharacterToByte('f', 0, 6), 0xc0);  // 0x3c0 cut to 8 bits
  EXPECT_EQ(Message([] { Convert::FromCharacterToByte(' ', 7, 0); }),
            "Character ' ' at index '7' is not valid alphanumeric character.");
}

TEST(ConvertHexStringToBinary, FourBitsPerDigitMostSignificantFirst) {
  EXPECT_EQ(Convert::HexStringToBinary("a5"), "10100101");
  EXPECT_EQ(Convert::HexStringToBinary("0F"), "00001111");
  EXPECT_EQ(Convert::HexStringToBinary(""), "");
  // No prefix is dropped here, unlike in HexToByteArray: the x is looked up as a digit and fails.
  EXPECT_THROW(Convert::HexStringToBinary("0x12"), KeltoUtils::KeyNotFoundError);
  EXPECT_THROW(Convert::HexStringToBinary("12 "), KeltoUtils::KeyNotFoundError);
}

TEST(Base64UrlDecoder, ToBase64PadsThenMaps) {
  EXPECT_EQ(KeltoUtils::Base64UrlDecoder::ToBase64("ab-_"), "ab+/");
  EXPECT_EQ(KeltoUtils::Base64UrlDecoder::ToBase64("TQ"), "TQ==");
  // Padding fills up to a multiple of four without judging the length, so the fault shows when the
  // result is decoded, as the FormatError below.
  EXPECT_EQ(KeltoUtils::Base64UrlDecoder::ToBase64("T"), "T===");
  EXPECT_EQ(KeltoUtils::Base64UrlDecoder::Base64UrlToUTF8("w6lsw6g"), "\xc3\xa9l\xc3\xa8");
  EXPECT_THROW(KeltoUtils::Base64UrlDecoder::Base64UrlToUTF8("T"), FormatError);
}

TEST(Base64, EncodeRoundTrips) {
  for (std::string s : {"", "M", "Ma", "Man", "any carnal pleas\xff"}) {
    const auto bytes = KeltoUtils::DecodeStandardBase64(KeltoUtils::EncodeBase64(s));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), s);
  }
  EXPECT_EQ(KeltoUtils::EncodeBase64("Ma"), "TWE=");
}

}  // namespace
