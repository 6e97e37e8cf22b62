#pragma once
// Read calls sent as JSON-RPC batches: one HTTP request carries many
// eth_call requests (a JSON array, JSON-RPC 2.0 section 6), and the node's
// array of answers is matched to the calls by id, in whatever order it
// comes.
//
//   std::vector<BatchCall> calls = ...;   // each names its message and output
//   BatchOutcome outcome;
//   co_await EthCallBatch(nodeUrl, from, contract, calls, 100, outcome);
//   if (outcome.unsupported) ...          // make the calls one by one instead
//   else for (auto& c : calls) if (!c.result.ok) Log(c.result.error);
//
// A batch longer than `limit` calls goes out as several requests, all in
// flight at once, so any length costs one round trip. Each call's error is
// the one a single EthCall would give for it ("tokenURI: the node answered
// with an error: ..."). A node that does not take batches (it answers with
// an object, an HTTP error, or anything but an array) sets `unsupported`;
// a node that cannot be reached fails every call it did not answer.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/ethereum/eth_call.h"

namespace platform::eth {

struct BatchCall {
  const FunctionMessage* function = nullptr;
  FunctionOutput* output = nullptr;
  CallResult result;
};

struct BatchOutcome {
  // The node answered a batch, but not with an array; no call is ok.
  bool unsupported = false;
  // What it answered instead, for the log.
  std::string why;
};

// The body of one batch: an array of eth_call requests, the k-th with ids[k].
std::string EthCallBatchBody(std::span<const uint64_t> ids, const std::string& from, const std::string& to,
                             std::span<const Bytes> data);

// Reads the answer to a batch of calls with `ids`, decoding call k's result
// into *outputs[k]. False when the body is not a JSON array. Otherwise
// errors[k] is empty for a call answered with a result, and names what was
// wrong for the others: an error entry, a result that does not decode, no
// entry with the call's id, or more than one.
bool ReadBatchAnswer(std::string_view body, std::span<const uint64_t> ids, std::span<FunctionOutput* const> outputs,
                     std::vector<std::string>& errors);

// Runs the calls as batches of at most `limit` (at least 1); fills each
// call's result and `outcome`. `calls` (with what its entries point to) and
// `outcome` must outlive the routine.
Routine EthCallBatch(std::string nodeUrl, std::string from, std::string to, std::span<BatchCall> calls,
                     size_t limit, BatchOutcome& outcome);

}  // namespace platform::eth
