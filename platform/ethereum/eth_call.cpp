/*
 * Makes one read call to a contract and decodes the answer into the caller's output. The routine
 * encodes the call, posts it, waits, and then either reports the failure or passes the body to the
 * reader, which checks that it is a JSON object and leaves the rest to a shared helper. The result
 * turns ok only in the last step, so every early return leaves it false.
 */
#include "platform/ethereum/eth_call.h"

#include <nlohmann/json.hpp>

#include "platform/ethereum/rpc_answer.h"
#include "platform/web/web_request.h"

namespace platform::eth {

using detail::Clip;
using detail::RpcErrorText;

uint64_t NextRequestId() {
  static uint64_t id = 0;
  // Counts up before returning, so the first id is 1; single calls, batches and chain id requests
  // draw from this one counter.
  return ++id;
}

std::string EthCallBody(uint64_t id, const std::string& from, const std::string& to, const Bytes& data) {
  nlohmann::json call = {{"from", from}, {"to", to}, {"data", ToHex(data)}};
  // The call is an object, so the inner braces build the array [call, "latest"] and not a key with
  // its value.
  nlohmann::json body = {{"jsonrpc", "2.0"}, {"id", id}, {"method", "eth_call"}, {"params", {call, "latest"}}};
  return body.dump();
}

std::string ReadEthCallAnswer(std::string_view body, uint64_t id, FunctionOutput& output) {
  const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  if (answer.is_discarded() || !answer.is_object())
    return "the answer is not a JSON-RPC object: " + Clip(body);
  return detail::ReadAnswerObject(answer, id, output, body);
}

Routine EthCall(std::string nodeUrl, std::string from, std::string to, const FunctionMessage& function,
                FunctionOutput& output, CallResult& result) {
  result = {};
  const std::string name(function.FunctionName());
  Bytes data;
  try {
    data = function.CallData();
  } catch (const std::exception& e) {
    // Encoding comes before the request is made, so an unsuitable value costs no round trip.
    result.error = name + ": cannot encode the call: " + e.what();
    co_return;
  }
  const uint64_t id = NextRequestId();
  auto request = WebRequest::Post(std::move(nodeUrl), EthCallBody(id, from, to, data));
  request->SetRequestHeader("Content-Type", "application/json");
  co_await request->Send();

  switch (request->result()) {
    case WebResult::Success:
      break;
    case WebResult::ProtocolError: {
      // Some nodes put a JSON-RPC error in an HTTP error answer; prefer it.
      const auto j = nlohmann::json::parse(request->text(), nullptr, false);
      // A body that did not parse is no object, so it ends in the plain HTTP status text.
      if (j.is_object() && j.contains("error"))
        result.error = name + ": the node answered with an error: " + RpcErrorText(j["error"]);
      else
        result.error = name + ": HTTP " + std::to_string(request->responseCode()) + " from the node: " +
                       Clip(request->text());
      co_return;
    }
    default: {
      const char* why =
          request->overLimit() ? ": the node's answer was refused: " : ": the node could not be reached: ";
      result.error = name + why + request->error();
      co_return;
    }
  }
  const std::string what = ReadEthCallAnswer(request->text(), id, output);
  if (!what.empty()) {
    result.error = name + ": " + what;
    co_return;
  }
  result.ok = true;
}

}  // namespace platform::eth
