#include "platform/ethereum/eth_batch.h"

#include <memory>
#include <unordered_map>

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

std::string EthCallBatchBody(std::span<const uint64_t> ids, const std::string& from, const std::string& to,
                             std::span<const Bytes> data) {
  nlohmann::json body = nlohmann::json::array();
  for (size_t k = 0; k < ids.size(); ++k) {
    nlohmann::json call = {{"from", from}, {"to", to}, {"data", ToHex(data[k])}};
    body.push_back({{"jsonrpc", "2.0"}, {"id", ids[k]}, {"method", "eth_call"}, {"params", {call, "latest"}}});
  }
  return body.dump();
}

bool ReadBatchAnswer(std::string_view body, std::span<const uint64_t> ids, std::span<FunctionOutput* const> outputs,
                     std::vector<std::string>& errors) {
  const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  if (answer.is_discarded() || !answer.is_array()) return false;
  std::unordered_map<uint64_t, size_t> byId;
  for (size_t k = 0; k < ids.size(); ++k) byId.emplace(ids[k], k);
  std::vector<const nlohmann::json*> entry(ids.size(), nullptr);
  std::vector<bool> twice(ids.size(), false);
  // An error that names no call (id null: the node refused the batch as a
  // whole, or part of it) explains the calls left without an entry.
  std::string unclaimed;
  for (const auto& e : answer) {
    if (!e.is_object()) continue;
    const auto id = e.find("id");
    const auto it = id != e.end() && id->is_number_unsigned() ? byId.find(id->get<uint64_t>()) : byId.end();
    if (it == byId.end()) {
      if (unclaimed.empty() && e.contains("error")) unclaimed = detail::RpcErrorText(e["error"]);
      continue;
    }
    if (entry[it->second]) twice[it->second] = true;
    entry[it->second] = &e;
  }
  errors.assign(ids.size(), {});
  for (size_t k = 0; k < ids.size(); ++k) {
    if (twice[k]) {
      errors[k] = "the batch answer has more than one entry for this call";
    } else if (!entry[k]) {
      errors[k] = "the batch answer has no entry for this call";
      if (!unclaimed.empty()) errors[k] += " (the node said: " + unclaimed + ")";
    } else {
      errors[k] = detail::ReadAnswerObject(*entry[k], ids[k], *outputs[k], entry[k]->dump());
    }
  }
  return true;
}

Routine EthCallBatch(std::string nodeUrl, std::string from, std::string to, std::span<BatchCall> calls,
                     size_t limit, BatchOutcome& outcome) {
  outcome = {};
  if (limit < 1) limit = 1;
  std::vector<Chunk> chunks;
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
      errors.assign(chunk.calls.size(), "the node could not be reached: " + r.error());
    } else if (r.result() == WebResult::ProtocolError) {
      unsupported = "HTTP " + std::to_string(r.responseCode()) + ": " + Clip(r.text());
    } else {
      std::vector<FunctionOutput*> outputs;
      for (size_t i : chunk.calls) outputs.push_back(calls[i].output);
      if (!ReadBatchAnswer(r.text(), chunk.ids, outputs, errors))
        unsupported = "the answer is not a JSON-RPC array: " + Clip(r.text());
    }
    if (!unsupported.empty()) {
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
