/*
 * Sends many contract calls as a few batched requests and hands each call its own result. Calls
 * are encoded first and grouped into chunks, then every chunk's request is started, and only then
 * are the answers awaited and read, chunk by chunk. A chunk keeps the indexes of its calls beside
 * their request ids, which is how answers find their way back to the caller's list.
 */
#include "platform/ethereum/eth_batch.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/ethereum/rpc_answer.h"
#include "platform/web/web_request.h"

namespace platform::eth {
namespace {

using detail::Clip;

// One HTTP request of a batch: which calls it carries.
struct Chunk {
  std::vector<size_t> calls;
  std::vector<uint64_t> ids;
  std::shared_ptr<WebRequest> request;
};

std::string Named(const BatchCall& call, const std::string& what) {
  return std::string(call.function->FunctionName()) + ": " + what;
}

}  // namespace

Routine EthCallBatch(std::string nodeUrl, std::string from, std::string to, std::span<BatchCall> calls,
                     size_t limit, BatchOutcome& outcome) {
  outcome = {};
  if (limit < 1) limit = 1;
  std::vector<Chunk> chunks;
  // Holds only the calls that encoded, in chunk order. With a limit of 2 and five calls of which
  // call 1 fails to encode, the chunks carry calls {0, 2} and {3, 4}, and this holds four entries.
  std::vector<Bytes> data;
  for (size_t i = 0; i < calls.size(); ++i) {
    BatchCall& call = calls[i];
    call.result = {};
    Bytes bytes;
    try {
      bytes = call.function->CallData();
    } catch (const std::exception& e) {
      call.result.error = Named(call, std::string("cannot encode the call: ") + e.what());
      continue;
    }
    if (chunks.empty() || chunks.back().calls.size() >= limit) chunks.emplace_back();
    chunks.back().calls.push_back(i);
    chunks.back().ids.push_back(NextRequestId());
    data.push_back(std::move(bytes));
  }
  size_t first = 0;
  for (Chunk& chunk : chunks) {
    // A chunk's slice starts where the one before it ended: at 0, then at 2 in the example above.
    const std::span<const Bytes> mine(data.data() + first, chunk.calls.size());
    first += chunk.calls.size();
    chunk.request = WebRequest::Post(nodeUrl, EthCallBatchBody(chunk.ids, from, to, mine));
    chunk.request->SetRequestHeader("Content-Type", "application/json");
    // Every request is in flight before the first wait.
    chunk.request->Send();
  }
  for (Chunk& chunk : chunks) {
    co_await chunk.request->Send();
    const WebRequest& r = *chunk.request;
    std::vector<std::string> errors;
    std::string unsupported;
    if (r.result() == WebResult::ConnectionError) {
      const char* why = r.overLimit() ? "the node's answer was refused: " : "the node could not be reached: ";
      // One error for each call of the chunk, since the loop below reads errors[k] for all of
      // them.
      errors.assign(chunk.calls.size(), why + r.error());
    } else if (r.result() == WebResult::ProtocolError) {
      unsupported = "HTTP " + std::to_string(r.responseCode()) + ": " + Clip(r.text());
    } else {
      std::vector<FunctionOutput*> outputs;
      for (size_t i : chunk.calls) outputs.push_back(calls[i].output);
      if (!ReadBatchAnswer(r.text(), chunk.ids, outputs, errors))
        unsupported = "the answer is not a JSON-RPC array: " + Clip(r.text());
    }
    if (!unsupported.empty()) {
      // Several chunks can be turned down; the first reason is the one kept.
      if (!outcome.unsupported) outcome.why = unsupported;
      outcome.unsupported = true;
      errors.assign(chunk.calls.size(), "the node does not take batched calls: " + unsupported);
    }
    for (size_t k = 0; k < chunk.calls.size(); ++k) {
      BatchCall& call = calls[chunk.calls[k]];
      call.result.ok = errors[k].empty();
      if (!call.result.ok) call.result.error = Named(call, errors[k]);
    }
  }
}

}  // namespace platform::eth
