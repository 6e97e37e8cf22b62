/*
 * Checks Keccak-256 hashing, address parsing, the ABI codec and decimal conversion against fixed
 * vectors, mostly as tables of cases walked by one loop. Expected encodings are spelled out as
 * 32-byte words in hex, so a failed comparison shows which word differs. The vectors that encode
 * are also passed back through the decoder, while the fault tables pin the error kind and a part
 * of the message, so a change in how the codec classifies or words an error shows up here. The
 * tests share constants but no changing state, and can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/ethereum/abi.h"
#include "platform/ethereum/address.h"
#include "platform/ethereum/keccak.h"

namespace eth = platform::eth;
using eth::AbiError;
using eth::AbiType;
using eth::AbiValue;
using eth::Bytes;

namespace {

std::string Hex(const Bytes& b) { return eth::ToHex(b); }
// Joins the words behind a single 0x, the form Hex gives, so expected and actual encodings compare
// as plain strings.
std::string Words(std::initializer_list<const char*> words) {
  std::string s = "0x";
  for (auto* w : words) s += w;
  return s;
}
// Stands for the number 0 in one vector and for the length of an empty string in another.
const char* kZero = "0000000000000000000000000000000000000000000000000000000000000000";

}  // namespace

TEST(Keccak, KnownDigestsAndSelectors) {
  // The digest of the empty input tells Keccak-256 from the standardized SHA3-256, which pads its
  // input differently and gives another value.
  EXPECT_EQ(eth::ToHex(eth::Keccak256("")),
            "0xc5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470");
  struct Case {
    const char* signature;
    const char* selector;
  } cases[] = {
      {"balanceOf(address)", "0x70a08231"},
      {"tokenOfOwnerByIndex(address,uint256)", "0x2f745c59"},
      {"tokenURI(uint256)", "0xc87b56dd"},
      {"safeTransferFrom(address,address,uint256)", "0x42842e0e"},
      {"safeTransferFrom(address,address,uint256,bytes)", "0xb88d4fde"},
      {"supportsInterface(bytes4)", "0x01ffc9a7"},
  };
  // A selector is the first four bytes of the signature's hash. The two safeTransferFrom rows
  // share a name, so they show that the parameter list is hashed too.
  for (const auto& c : cases) EXPECT_EQ(eth::ToHex(eth::FunctionSelector(c.signature)), c.selector) << c.signature;
  // An event topic keeps the whole 32-byte hash, where a function selector is cut to four bytes.
  EXPECT_EQ(eth::ToHex(eth::EventTopic("Transfer(address,address,uint256)")),
            "0xddf252ad1be2c89b69c2b068fc378daa952ba7f163c4a11628f55a4df523b3ef");
}

TEST(Address, ChecksumCaseAndRejection) {
  // EIP-55's own examples.
  for (const char* a : {"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed", "0xfB6916095ca1df60bB79Ce92cE3Ea74c37c5d359",
                        "0xdbF03B407c01E7cD3CBea99509d93f8DDDC8C6FB", "0xD1220A0cf47c7B9Be7A2E6BA89F429762e7b9aDb"}) {
    std::string lower = a;
    // The cast matters because std::tolower is undefined for negative values other than EOF, and
    // plain char may be signed.
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Text in one case carries no checksum and has to be accepted; working out the checksum again
    // must then restore the mixed case of the example.
    EXPECT_EQ(eth::ChecksumAddress(eth::ParseAddress(lower)), a);
    EXPECT_NO_THROW(eth::ParseAddress(a));
  }
  // The third row lacks the prefix but has 42 characters, so a length check alone would let it
  // through. The next two have 39 digits and a digit that is not hex. The last differs from a
  // valid address in the case of one letter.
  for (const char* bad : {"", "0x", "5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed00",
                          "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAe", "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAeg",
                          "0x5AAeb6053F3E94C9b9A09f33669435E7Ef1BeAed" /* checksum broken */})
    EXPECT_THROW(eth::ParseAddress(bad), eth::AddressError) << bad;
}

TEST(AbiEncode, KnownVectors) {
  const std::string addr = "0x00000000000000000000000000000000000000Ff";
  // Static values sit in the head, numbers padded on the left and bytes4 on the right; dynamic
  // ones leave an offset there and put length and data in the tail. In the last row the head is
  // two words, so the offset is 0x40 (64). The tail is the length 0x21 (33), then 33 bytes of 0xab
  // over two words, the second filled up with 31 zero bytes.
  struct Case {
    std::vector<AbiType> types;
    std::vector<AbiValue> values;
    std::string expected;
  } cases[] = {
      {{}, {}, "0x"},
      {{AbiType::Address, AbiType::Uint256},
       {std::string("0x00000000000000000000000000000000000000ff"), eth::uint256(0)},
       Words({"00000000000000000000000000000000000000000000000000000000000000ff", kZero})},
      {{AbiType::Bool, AbiType::Bytes4},
       {true, Bytes{0xde, 0xad, 0xbe, 0xef}},
       Words({"0000000000000000000000000000000000000000000000000000000000000001",
              "deadbeef00000000000000000000000000000000000000000000000000000000"})},
      {{AbiType::String},
       {std::string("")},
       Words({"0000000000000000000000000000000000000000000000000000000000000020", kZero})},
      {{AbiType::Bytes, AbiType::Uint256},
       {Bytes(33, 0xab), std::numeric_limits<eth::uint256>::max()},
       Words({"0000000000000000000000000000000000000000000000000000000000000040",
              "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
              "0000000000000000000000000000000000000000000000000000000000000021",
              "abababababababababababababababababababababababababababababababab",
              "ab00000000000000000000000000000000000000000000000000000000000000"})},
  };
  for (const auto& c : cases) {
    const Bytes enc = eth::EncodeParameters(c.types, c.values);
    EXPECT_EQ(Hex(enc), c.expected);
    // Decoding is checked here for the number of values, not for their contents.
    EXPECT_EQ(eth::DecodeParameters(c.types, enc).size(), c.types.size());
  }
}

TEST(AbiEncode, RejectsValuesThatDoNotSuitTheirType) {
  // The bytes4 rows are one byte short and one byte long, so the encoder may neither pad nor cut.
  // The last three hold another alternative of the variant than the type asks for, such as the
  // text 12 for a uint256, and must not be converted.
  struct Case {
    AbiType type;
    AbiValue value;
  } cases[] = {
      {AbiType::Bytes4, Bytes{1, 2, 3}},
      {AbiType::Bytes4, Bytes{1, 2, 3, 4, 5}},
      {AbiType::Address, std::string("0x1234")},
      {AbiType::Uint256, std::string("12")},
      {AbiType::String, Bytes{}},
      {AbiType::Bool, eth::uint256(1)},
  };
  for (const auto& c : cases) {
    const AbiType t[] = {c.type};
    try {
      // The encoder takes lists, so the single value is viewed as a span of length 1, without a
      // copy.
      eth::EncodeParameters(t, std::span(&c.value, 1));
      ADD_FAILURE() << "encoded " << eth::AbiTypeName(c.type);
    } catch (const AbiError& e) {
      EXPECT_EQ(e.kind(), AbiError::Kind::InvalidValue);
      // Parameters are counted from 1 in the message, so the value at index 0 is named parameter
      // 1.
      EXPECT_NE(std::string(e.what()).find("parameter 1"), std::string::npos) << e.what();
    }
  }
}

TEST(AbiDecode, FaultsAreTypedAndNamed) {
  auto bytes = [](const std::string& hex) { return eth::FromHex(hex); };
  const std::string one = "0000000000000000000000000000000000000000000000000000000000000001";
  const std::string two = "0000000000000000000000000000000000000000000000000000000000000002";
  // This is 2 to the 64th. Cut to 64 bits it would become 0 and look like a valid offset or
  // length, so the range has to be checked before narrowing.
  const std::string big = "0000000000000000000000000000000000000000000000010000000000000000";
  // Short means the data ends too early, even if just the padding is absent: the unpadded tail has
  // its one byte but not the 31 after it. OutOfRange covers offsets that leave no room for a
  // length word, such as 64 in 64 bytes of data, and lengths too large to handle. Malformed is for
  // complete words with forbidden contents, such as nonzero padding.
  struct Case {
    const char* what;
    AbiType type;
    std::string data;
    AbiError::Kind kind;
  } cases[] = {
      {"empty uint256", AbiType::Uint256, "", AbiError::Kind::Short},
      {"31 bytes", AbiType::Uint256, std::string(62, '0'), AbiError::Kind::Short},
      {"bool 2", AbiType::Bool, two, AbiError::Kind::Malformed},
      {"dirty address", AbiType::Address, "ff" + std::string(62, '0'), AbiError::Kind::Malformed},
      {"dirty bytes4", AbiType::Bytes4, "deadbeef" + std::string(54, '0') + "01", AbiError::Kind::Malformed},
      {"offset past end", AbiType::String, "0000000000000000000000000000000000000000000000000000000000000040" + one,
       AbiError::Kind::OutOfRange},
      {"huge offset", AbiType::String, big, AbiError::Kind::OutOfRange},
      {"length past end", AbiType::String, "0000000000000000000000000000000000000000000000000000000000000020" + two,
       AbiError::Kind::Short},
      {"unpadded tail", AbiType::Bytes,
       "0000000000000000000000000000000000000000000000000000000000000020" + one + "ab", AbiError::Kind::Short},
      {"huge length", AbiType::Bytes, "0000000000000000000000000000000000000000000000000000000000000020" + big,
       AbiError::Kind::OutOfRange},
      {"not utf-8", AbiType::String,
       "0000000000000000000000000000000000000000000000000000000000000020" + one + "ff" + std::string(62, '0'),
       AbiError::Kind::Malformed},
  };
  for (const auto& c : cases) {
    const AbiType t[] = {c.type};
    try {
      eth::DecodeParameters(t, bytes(c.data));
      ADD_FAILURE() << c.what << " decoded";
    } catch (const AbiError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(std::string(eth::AbiTypeName(c.type))), std::string::npos);
    }
  }
}

TEST(AbiDecode, OffsetsMayPointAnywhereInside) {
  // Two strings sharing one tail, as a hand-made answer may do.
  const std::string data =
      Words({"0000000000000000000000000000000000000000000000000000000000000040",
             "0000000000000000000000000000000000000000000000000000000000000040",
             "0000000000000000000000000000000000000000000000000000000000000002",
             "6869000000000000000000000000000000000000000000000000000000000000"});
  // Both head words hold 0x40 (64), where the length 2 and the bytes 6869 begin, so the decoder
  // must follow the offsets and not expect one tail after another.
  const AbiType t[] = {AbiType::String, AbiType::String};
  const auto v = eth::DecodeParameters(t, eth::FromHex(data));
  EXPECT_EQ(std::get<std::string>(v[0]), "hi");
  EXPECT_EQ(std::get<std::string>(v[1]), "hi");
}

TEST(Uint256, DecimalRoundTripAndLimits) {
  const auto max = std::numeric_limits<eth::uint256>::max();
  EXPECT_EQ(eth::ParseDecimal(eth::ToDecimal(max)), max);
  EXPECT_EQ(eth::ToDecimal(eth::uint256(0)), "0");
  // The literal is 2 to the 256th, one more than the largest value; unchecked arithmetic would
  // wrap it to 0.
  EXPECT_THROW(eth::ParseDecimal("115792089237316195423570985008687907853269984665640564039457584007913129639936"),
               std::invalid_argument);
  EXPECT_THROW(eth::ParseDecimal("-1"), std::invalid_argument);
  EXPECT_THROW(eth::ParseDecimal(""), std::invalid_argument);
}
