// Random encodings checked against ethers in the same run.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/ethereum/abi.h"
#include "platform/ethereum/address.h"
#include "platform/ethereum/keccak.h"
#include "tests/common/scratch.h"

namespace eth = platform::eth;
using eth::AbiType;
using eth::AbiValue;
using eth::Bytes;

namespace {

// Random tuples draw their types from this list by index, so a type left out of it is not compared
// with ethers.
constexpr AbiType kTypes[] = {AbiType::Address, AbiType::Uint256, AbiType::Bool,
                              AbiType::String,  AbiType::Bytes,   AbiType::Bytes4};

// Draws come from one engine, so a seed reproduces a run only while the order and number of draws
// stay the same. Adding a draw changes the values that follow it.
struct Gen {
  std::mt19937_64 rng;
  explicit Gen(uint64_t seed) : rng(seed) {}
  // Gives 0 to n - 1; n must not be 0, as the remainder would be undefined.
  size_t Below(size_t n) { return static_cast<size_t>(rng() % n); }
  Bytes RandomBytes(size_t n) {
    Bytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
  }
  eth::uint256 Uint() {
    // Zero, the maximum and small numbers get a quarter of the draws each, since uniform 256-bit
    // values would hardly ever hit them.
    switch (Below(4)) {
      case 0: return 0;
      case 1: return std::numeric_limits<eth::uint256>::max();
      case 2: return eth::uint256(rng() % 1000);
      default: {
        eth::uint256 v = 0;
        // Four 64-bit draws fill the 256 bits. The shift by 0 to 255 then varies the width: a
        // shift of 248 leaves at most 8 bits.
        for (int i = 0; i < 4; ++i) v = (v << 64) | rng();
        return v >> Below(256);
      }
    }
  }
  std::string Text() {
    // Pieces of one to several UTF-8 bytes make byte length and character count differ, and the
    // ABI length counts bytes. The backslash, quote and newline also test the JSON escaping on the
    // way to the script.
    static const char* pieces[] = {"a", "Z", "0", " ", "é", "ß", "€", "😀", "\\", "\"", "\n", "日本"};
    std::string s;
    const size_t n = Below(4) == 0 ? 0 : Below(80);
    for (size_t i = 0; i < n; ++i) s += pieces[Below(std::size(pieces))];
    return s;
  }
  AbiValue Value(AbiType t) {
    switch (t) {
      case AbiType::Address: {
        eth::AddressBytes a{};
        auto b = RandomBytes(20);
        std::copy(b.begin(), b.end(), a.begin());
        // The checksummed spelling is needed because the round trip later compares the decoded
        // text with this value exactly.
        return eth::ChecksumAddress(a);
      }
      case AbiType::Uint256: return Uint();
      case AbiType::Bool: return Below(2) == 1;
      case AbiType::String: return Text();
      // Lengths run from 0 to 99, so they fall on both sides of the word boundaries at 32, 64 and
      // 96.
      case AbiType::Bytes: return RandomBytes(Below(3) == 0 ? 0 : Below(100));
      case AbiType::Bytes4: return RandomBytes(4);
    }
    return {};
  }
};

nlohmann::json ToJson(AbiType t, const AbiValue& v) {
  switch (t) {
    // Sent as decimal text, because a JSON number becomes a double in JavaScript and is exact only
    // up to 2 to the 53rd.
    case AbiType::Uint256: return eth::ToDecimal(std::get<eth::uint256>(v));
    case AbiType::Bool: return std::get<bool>(v);
    case AbiType::Address:
    case AbiType::String: return std::get<std::string>(v);
    case AbiType::Bytes:
    case AbiType::Bytes4: return eth::ToHex(std::get<Bytes>(v));
  }
  return nullptr;
}

// Returns null if the command cannot be started or exits with an error, and a discarded value if
// its output is not JSON. Neither is an array, so the caller needs one check for these failures.
nlohmann::json RunEthers(const nlohmann::json& cases) {
  tests::ScratchDir dir;
  const auto in = dir.path() / "cases.json";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before node reads it.
  std::ofstream(in) << cases.dump();
  const std::string script = std::string(TF_SOURCE_DIR) + "/tests/sdk/contracts/abi_reference.js";
  const std::string cmd = "node '" + script + "' < '" + in.string() + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return nullptr;
  std::string out;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // Output is read to its end first; waiting earlier could hang with the child blocked on a full
  // pipe.
  const int rc = pclose(p);
  if (rc != 0) return nullptr;
  return nlohmann::json::parse(out, nullptr, false);
}

}  // namespace

TEST(AbiVsEthers, RandomTuplesSelectorsAndChecksums) {
  const uint64_t seed = std::random_device{}();
  // Adds the seed to failure messages, so a failing set of cases can be generated again.
  SCOPED_TRACE("seed " + std::to_string(seed));
  Gen gen(seed);

  struct Tuple {
    std::vector<AbiType> types;
    std::vector<AbiValue> values;
  };
  std::vector<Tuple> tuples;
  nlohmann::json cases = nlohmann::json::array();
  for (int i = 0; i < 300; ++i) {
    Tuple t;
    // Zero to six parameters, so the empty tuple is covered too.
    const size_t n = gen.Below(7);
    for (size_t k = 0; k < n; ++k) {
      t.types.push_back(kTypes[gen.Below(std::size(kTypes))]);
      t.values.push_back(gen.Value(t.types.back()));
    }
    nlohmann::json c = {{"types", nlohmann::json::array()}, {"values", nlohmann::json::array()}};
    for (size_t k = 0; k < n; ++k) {
      c["types"].push_back(std::string(eth::AbiTypeName(t.types[k])));
      c["values"].push_back(ToJson(t.types[k], t.values[k]));
    }
    cases.push_back(c);
    tuples.push_back(std::move(t));
  }
  std::vector<std::string> signatures = {"balanceOf(address)", "tokenOfOwnerByIndex(address,uint256)",
                                         "safeTransferFrom(address,address,uint256,bytes)",
                                         "Transfer(address,address,uint256)"};
  // The names need not be valid identifiers: the signature is hashed as bytes, and these bring in
  // text outside ASCII.
  for (int i = 0; i < 20; ++i) signatures.push_back(gen.Text() + "(uint256)");
  for (const auto& s : signatures) cases.push_back({{"signature", s}});
  std::vector<std::string> lowerAddresses;
  for (int i = 0; i < 50; ++i) {
    lowerAddresses.push_back(eth::ToHex(gen.RandomBytes(20)));
    cases.push_back({{"address", lowerAddresses.back()}});
  }

  const nlohmann::json answers = RunEthers(cases);
  ASSERT_TRUE(answers.is_array()) << "the ethers reference script did not run (node and devstack/node_modules "
                                     "are installed by scripts/deps)";
  ASSERT_EQ(answers.size(), cases.size());

  // Answers are matched by position, so these loops must follow the order in which the cases were
  // pushed: 300 tuples, 24 signatures, then 50 addresses.
  size_t a = 0;
  for (const auto& t : tuples) {
    const auto& ans = answers[a++];
    ASSERT_FALSE(ans.contains("error")) << ans.dump();
    const Bytes ours = eth::EncodeParameters(t.types, t.values);
    // The index has already moved on, so a - 1 is the case just answered.
    EXPECT_EQ(eth::ToHex(ours), ans["hex"].get<std::string>()) << cases[a - 1].dump();
    // ethers' encoding decodes back to the values we generated.
    const auto back = eth::DecodeParameters(t.types, eth::FromHex(ans["hex"].get<std::string>()));
    EXPECT_EQ(back, t.values) << cases[a - 1].dump();
  }
  for (const auto& s : signatures) {
    // The full digest is compared, which covers function selectors and event topics at once.
    EXPECT_EQ(eth::ToHex(eth::Keccak256(s)), answers[a++]["hex"].get<std::string>()) << s;
  }
  for (const auto& lower : lowerAddresses) {
    EXPECT_EQ(eth::ChecksumAddress(eth::ParseAddress(lower)), answers[a++]["address"].get<std::string>());
  }
}
