/*
 * Converts between Base64, hexadecimal, bytes and text of binary digits. Both Base64 decoders end
 * in DecodeStandardBase64, the lenient one after normalising its input, and hexadecimal goes
 * through either NibbleOf or a table of ready-made bit characters. The tables are built at compile
 * time, and the functions share no mutable state. Bad input is reported by exception, so a caller
 * gets no partial result.
 */
#include "sdk/auth/convert.h"

#include <array>
#include <bit>
#include <cstring>

namespace KeltoUtils {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts the alphabet: 'A' gives 0, '/' gives 63, and -1 marks a byte outside it. The loop stops
// at 64 to leave out the literal's terminating zero.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return t;
}
constexpr auto kDecode = MakeDecodeTable();

// The digit table: four bits per lower-case digit.
constexpr std::array<const char*, 16> kNibbleBits = {
    "0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
    "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111"};

// Each digit's four bit characters as one word (0 for a character that is
// not a digit), so a digit costs one load and one store.
constexpr std::array<uint32_t, 256> MakeBitWords() {
  std::array<uint32_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    int worth = -1;
    if (c >= '0' && c <= '9') worth = c - '0';
    if (c >= 'a' && c <= 'f') worth = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') worth = c - 'A' + 10;
    // Leaves the entry at 0. No real digit has that value, since its word is made of the
    // characters '0' and '1', which are nonzero.
    if (worth < 0) continue;
    uint32_t word = 0;
    for (int k = 0; k < 4; ++k) {
      // Laid out so that storing the word writes the characters in order.
      const int shift = std::endian::native == std::endian::little ? 8 * k : 24 - 8 * k;
      word |= uint32_t(static_cast<uint8_t>(kNibbleBits[worth][k])) << shift;
    }
    t[c] = word;
  }
  return t;
}
constexpr auto kBitWords = MakeBitWords();

int NibbleOf(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<uint8_t> DecodeStandardBase64(std::string_view text) {
  // Checked first, so that the four-character reads below stay inside the text.
  if (text.size() % 4 != 0) throw FormatError("not valid Base64: length is not a multiple of 4");
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Handled before the table lookup, where "=" would count as an invalid character.
      if (c == '=') {
        // Padding only at the very end, at most two.
        if (i + 4 != text.size() || k < 2) throw FormatError("not valid Base64: misplaced padding");
        v[k] = 0;
        ++pad;
        continue;
      }
      // A digit after "=" within the group, as in "TQ=A", is refused.
      if (pad) throw FormatError("not valid Base64: misplaced padding");
      v[k] = kDecode[static_cast<uint8_t>(c)];
      if (v[k] < 0)
        throw FormatError("not valid Base64: character '" + std::string(1, c) + "' at index " +
                          std::to_string(i + k));
    }
    // Four 6-bit values form one 24-bit number. For "TQ==" they are 19, 16, 0 and 0, giving
    // 0x4D0000; with two pads only the top byte, 0x4D or "M", is written.
    const uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out.push_back(static_cast<uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<uint8_t>(n >> 8));
    if (pad < 1) out.push_back(static_cast<uint8_t>(n));
  }
  return out;
}

std::string EncodeBase64(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups of three bytes, each four characters long: 4 bytes reserve 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The casts to uint8_t keep a byte above 0x7F from being sign-extended over its neighbours
    // where char is signed.
    const uint32_t n = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  // One or two bytes remain, and the missing ones count as zero bits. One byte gives two digits
  // and "==", two give three digits and "=".
  if (const size_t rest = bytes.size() - i) {
    uint32_t n = uint8_t(bytes[i]) << 16;
    if (rest == 2) n |= uint8_t(bytes[i + 1]) << 8;
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Standard "+" and "/" pass through unchanged, so both alphabets are accepted, and existing
// padding is left for the strict decoder to check.
std::vector<uint8_t> Convert::DecodeBase64(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c == '-') c = '+';
    else if (c == '_') c = '/';
  }
  switch (s.size() % 4) {
    case 0: break;
    case 2: s += "=="; break;
    case 3: s += "="; break;
    // One leftover character carries 6 bits, too few for a byte, so no padding can complete it.
    default: throw FormatError(std::string(text));
  }
  return DecodeStandardBase64(s);
}

std::vector<uint8_t> Convert::HexToByteArray(std::string_view value) {
  if (value.empty()) return {};
  // Only a lower-case "0x" at the very start counts as a prefix.
  const size_t start = value.rfind("0x", 0) == 0 ? 2 : 0;
  const size_t n = value.size() - start;
  std::vector<uint8_t> out;
  out.reserve((n + 1) / 2);
  size_t i = start;
  // "0xabc" has three digits: "a" becomes 0x0A alone, then "bc" becomes 0xBC. Afterwards the
  // remaining count is even, so reading i + 1 below stays in range.
  if (n % 2 == 1) {
    out.push_back(FromCharacterToByte(value[i], static_cast<int>(i), 0));
    ++i;
  }
  for (; i < value.size(); i += 2)
    out.push_back(static_cast<uint8_t>(FromCharacterToByte(value[i], static_cast<int>(i), 4) |
                                       FromCharacterToByte(value[i + 1], static_cast<int>(i + 1), 0)));
  return out;
}

uint8_t Convert::FromCharacterToByte(char character, int index, int shift) {
  const int worth = NibbleOf(character);
  if (worth < 0)
    throw FormatError("Character '" + std::string(1, character) + "' at index '" +
                      std::to_string(index) + "' is not valid alphanumeric character.");
  // The digit is checked before the shift, so a bad character throws whatever the shift is. A
  // shift outside 0 to 7 gives 0.
  if (shift < 0 || shift >= 8) return 0;
  return static_cast<uint8_t>(worth << shift);
}

// "1f" becomes "00011111". The output is sized up front, and p moves four characters for each
// digit.
std::string Convert::HexStringToBinary(std::string_view hex) {
  std::string out(hex.size() * 4, '0');
  char* p = out.data();
  for (size_t i = 0; i < hex.size(); ++i, p += 4) {
    const uint32_t word = kBitWords[static_cast<uint8_t>(hex[i])];
    if (!word)
      throw KeyNotFoundError("The given key '" + std::string(1, hex[i]) +
                             "' was not present in the hexadecimal digit table (index " +
                             std::to_string(i) + ")");
    // memcpy writes the four characters at once without needing p to be aligned for a uint32_t.
    std::memcpy(p, &word, 4);
  }
  return out;
}

}  // namespace KeltoUtils
