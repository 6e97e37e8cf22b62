// Reading JSON-RPC batch answers: entries matched by id in any order, and
// each call's verdict.

#include "platform/ethereum/eth_batch.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

namespace eth = platform::eth;
using Number = eth::SingleValueOutput<eth::AbiType::Uint256, eth::uint256>;

// A uint256 result word.
std::string Word(unsigned v) {
  // Two characters for the prefix, 64 digits and the terminating zero make 67.
  char buf[67];
  std::snprintf(buf, sizeof buf, "0x%064x", v);
  return buf;
}
std::string Ok(unsigned id, unsigned v) {
  // The id is written as a JSON number; in quotes it would not match the call.
  return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"result":")" + Word(v) + "\"}";
}

TEST(BatchAnswer, EntriesAreMatchedByIdAndEachCallGetsItsVerdict) {
  // The ids differ from the positions 0 to 2, and the reversed row below would fail if answers
  // were matched by position.
  const std::vector<uint64_t> ids = {11, 12, 13};
  // A 0 in values beside an error is not compared. Two entries for one call are an error even when
  // they agree, as in the row for id 12. An error with a null id belongs to no particular call, so
  // its text is added to the call left without an entry. Array elements that are not objects, such
  // as 7 and null, are passed over without spoiling the other answers.
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::string> errors;  // a part of each call's error; empty for a result
    std::vector<unsigned> values;     // each answered call's value
  } cases[] = {
      {"in order", "[" + Ok(11, 1) + "," + Ok(12, 2) + "," + Ok(13, 3) + "]", {"", "", ""}, {1, 2, 3}},
      {"reversed", "[" + Ok(13, 3) + "," + Ok(12, 2) + "," + Ok(11, 1) + "]", {"", "", ""}, {1, 2, 3}},
      {"an error entry",
       "[" + Ok(11, 1) + R"(,{"jsonrpc":"2.0","id":12,"error":{"code":-32000,"message":"execution reverted"}},)" +
           Ok(13, 3) + "]",
       {"", "the node answered with an error: execution reverted (code -32000)", ""},
       {1, 0, 3}},
      {"a missing entry", "[" + Ok(13, 3) + "," + Ok(11, 1) + "]", {"", "the batch answer has no entry for this call", ""},
       {1, 0, 3}},
      {"a missing entry explained by an error without an id",
       "[" + Ok(11, 1) + R"(,{"jsonrpc":"2.0","id":null,"error":{"code":-32005,"message":"limit exceeded"}},)" +
           Ok(13, 3) + "]",
       {"", "no entry for this call (the node said: limit exceeded (code -32005))", ""},
       {1, 0, 3}},
      {"two entries for one call", "[" + Ok(11, 1) + "," + Ok(12, 2) + "," + Ok(12, 2) + "," + Ok(13, 3) + "]",
       {"", "more than one entry", ""},
       {1, 0, 3}},
      {"an id in another form is no answer", "[" + Ok(11, 1) + R"(,{"jsonrpc":"2.0","id":"12","result":"0x"},)" +
                                                  Ok(13, 3) + ",7,null]",
       {"", "no entry", ""},
       {1, 0, 3}},
      {"a result that does not decode", "[" + Ok(11, 1) + R"(,{"jsonrpc":"2.0","id":12,"result":"0x01"},)" + Ok(13, 3) + "]",
       {"", "the result does not decode (1 bytes)", ""},
       {1, 0, 3}},
      {"an empty array", "[]", {"no entry", "no entry", "no entry"}, {0, 0, 0}},
      {"answers to other calls only", "[" + Ok(1, 1) + "]", {"no entry", "no entry", "no entry"}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so no value carries over. The list below holds pointers to these
    // objects, which must outlive the call that decodes into them.
    Number outputs[3];
    std::vector<eth::FunctionOutput*> out = {&outputs[0], &outputs[1], &outputs[2]};
    std::vector<std::string> errors;
    // True says that the body was an array, not that the calls succeeded; even an empty array
    // passes, with an error for each of the three calls.
    ASSERT_TRUE(eth::ReadBatchAnswer(c.body, ids, out, errors));
    ASSERT_EQ(errors.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      if (c.errors[k].empty()) {
        EXPECT_EQ(errors[k], "");
        EXPECT_EQ(outputs[k].ReturnValue1, c.values[k]);
      } else {
        // Comparing a part of the text leaves room for details around it.
        EXPECT_NE(errors[k].find(c.errors[k]), std::string::npos) << errors[k];
      }
    }
  }
}

TEST(BatchAnswer, AnythingButAnArrayIsANodeWithoutBatches) {
  // The first body is what a node may send when it refuses a batch as a whole. The HTML and the
  // empty body do not parse, which must give false and not an exception. The last two are valid
  // JSON but no arrays, one being a string that merely contains brackets.
  for (const char* body : {R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"invalid request"}})",
                           "<html>", "", "null", "\"[]\""}) {
    Number output;
    std::vector<eth::FunctionOutput*> out = {&output};
    std::vector<std::string> errors;
    EXPECT_FALSE(eth::ReadBatchAnswer(body, std::vector<uint64_t>{1}, out, errors)) << body;
  }
}

TEST(BatchAnswer, TheBodyIsAnArrayOfEthCallsWithTheGivenIds) {
  const std::vector<uint64_t> ids = {5, 9};
  const std::vector<eth::Bytes> data = {{0x70, 0xa0, 0x82, 0x31}, {0xc8, 0x7b}};
  // Both sides are parsed before comparing, so spacing and key order do not matter.
  const auto body = nlohmann::json::parse(eth::EthCallBatchBody(ids, "0xfrom", "0xto", data));
  ASSERT_TRUE(body.is_array());
  ASSERT_EQ(body.size(), 2u);
  // Ids and data are paired by position: 5 goes with the first call data and 9 with the second,
  // and an element equals the body of a single call.
  EXPECT_EQ(body[0], nlohmann::json::parse(eth::EthCallBody(5, "0xfrom", "0xto", data[0])));
  EXPECT_EQ(body[1], nlohmann::json::parse(eth::EthCallBody(9, "0xfrom", "0xto", data[1])));
}

}  // namespace
