#include "platform/ethereum/eth_call.h"

#include <nlohmann/json.hpp>

#include "platform/ethereum/rpc_answer.h"
#include "platform/web/web_request.h"

namespace platform::eth {
namespace detail {

std::string Clip(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  return std::string(text.substr(0, max)) + "...";
}

std::string RpcErrorText(const nlohmann::json& error) {
  if (!error.is_object()) return "JSON-RPC error " + Clip(error.dump());
  std::string text = error.contains("message") && error["message"].is_string()
                         ? error["message"].get<std::string>()
                         : std::string("(no message)");
  std::string extra;
  if (error.contains("code") && error["code"].is_number_integer())
    extra += "code " + std::to_string(error["code"].get<int64_t>());
  if (error.contains("data")) {
    const auto& d = error["data"];
    const std::string data = d.is_string() ? d.get<std::string>() : d.dump();
    if (!extra.empty()) extra += ", ";
    extra += "data " + Clip(data);
  }
  return extra.empty() ? text : text + " (" + extra + ")";
}

std::string ReadAnswerObject(const nlohmann::json& answer, uint64_t id, FunctionOutput& output,
                             std::string_view raw) {
  if (answer.contains("error")) return "the node answered with an error: " + RpcErrorText(answer["error"]);
  if (!answer.contains("id") || answer["id"] != id) return "the answer is for another request: " + Clip(raw);
  if (!answer.contains("result") || !answer["result"].is_string())
    return "the answer has no result text: " + Clip(raw);
  const std::string& hex = answer["result"].get_ref<const std::string&>();
  if (hex.size() < 2 || hex[0] != '0' || hex[1] != 'x') return "the result is not \"0x\" hex: " + Clip(hex);
  Bytes data;
  try {
    data = FromHex(hex);
  } catch (const HexError& e) {
    return std::string("the result is not hex: ") + e.what();
  }
  try {
    output.Decode(data);
  } catch (const AbiError& e) {
    return "the result does not decode (" + std::to_string(data.size()) + " bytes): " + e.what();
  }
  return {};
}

}  // namespace detail

using detail::Clip;
using detail::RpcErrorText;

uint64_t NextRequestId() {
  static uint64_t id = 0;
  return ++id;
}

std::string EthCallBody(uint64_t id, const std::string& from, const std::string& to, const Bytes& data) {
  nlohmann::json call = {{"from", from}, {"to", to}, {"data", ToHex(data)}};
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
      if (j.is_object() && j.contains("error"))
        result.error = name + ": the node answered with an error: " + RpcErrorText(j["error"]);
      else
        result.error = name + ": HTTP " + std::to_string(request->responseCode()) + " from the node: " +
                       Clip(request->text());
      co_return;
    }
    default:
      result.error = name + ": the node could not be reached: " + request->error();
      co_return;
  }
  const std::string what = ReadEthCallAnswer(request->text(), id, output);
  if (!what.empty()) {
    result.error = name + ": " + what;
    co_return;
  }
  result.ok = true;
}

}  // namespace platform::eth
