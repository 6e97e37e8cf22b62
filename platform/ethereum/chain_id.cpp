/*
 * Asks a node for its chain id and turns the hex text of the answer into a number. The routine
 * posts one request, waits for it, reports transport and HTTP failures itself, and hands the body
 * of a successful answer to the reader, whose empty return means success. The caller's number is
 * written only once the whole answer has been accepted, so a failure leaves it as it was.
 */
#include "platform/ethereum/chain_id.h"

#include <nlohmann/json.hpp>

#include "platform/ethereum/rpc_answer.h"
#include "platform/web/web_request.h"

namespace platform::eth {

using detail::Clip;

std::string ReadChainIdAnswer(std::string_view body, uint64_t id, uint256& chainId) {
  // With exceptions turned off, a body that is not JSON comes back as a discarded value and ends
  // as an error text.
  const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  if (answer.is_discarded() || !answer.is_object()) return "the answer is not a JSON-RPC object: " + Clip(body);
  if (answer.contains("error")) return "the node answered with an error: " + detail::RpcErrorText(answer["error"]);
  if (!answer.contains("id") || answer["id"] != id) return "the answer is for another request: " + Clip(body);
  const auto result = answer.find("result");
  if (result == answer.end() || !result->is_string()) return "the answer has no result text: " + Clip(body);
  const std::string& hex = result->get_ref<const std::string&>();
  // A quantity: "0x" and 1 to 64 digits.
  if (hex.size() < 3 || hex.size() > 66 || hex[0] != '0' || hex[1] != 'x')
    return "the result is not a hex quantity: " + Clip(hex);
  // Each digit shifts the earlier ones up four bits: "0x1f" gives 1, then 1 * 16 + 15 = 31. At
  // most 64 digits fill the 256 bits, so none is shifted out.
  uint256 value = 0;
  for (size_t i = 2; i < hex.size(); ++i) {
    const char c = hex[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return "the result is not a hex quantity: " + Clip(hex);
    value = (value << 4) | digit;
  }
  chainId = value;
  return {};
}

Routine EthChainId(std::string nodeUrl, uint256& chainId, CallResult& result) {
  result = {};
  const uint64_t id = NextRequestId();
  const nlohmann::json body = {
      {"jsonrpc", "2.0"}, {"id", id}, {"method", "eth_chainId"}, {"params", nlohmann::json::array()}};
  auto request = WebRequest::Post(std::move(nodeUrl), body.dump());
  request->SetRequestHeader("Content-Type", "application/json");
  co_await request->Send();
  switch (request->result()) {
    case WebResult::Success:
      break;
    case WebResult::ProtocolError:
      result.error =
          "eth_chainId: HTTP " + std::to_string(request->responseCode()) + " from the node: " + Clip(request->text());
      co_return;
    default:
      result.error = std::string("eth_chainId: ") +
                     (request->overLimit() ? "the node's answer was refused: " : "the node could not be reached: ") +
                     request->error();
      co_return;
  }
  const std::string what = ReadChainIdAnswer(request->text(), id, chainId);
  if (!what.empty()) {
    result.error = "eth_chainId: " + what;
    co_return;
  }
  result.ok = true;
}

}  // namespace platform::eth
