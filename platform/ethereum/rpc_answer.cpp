/*
 * Builds the body of a batch of eth_call requests and reads answers back into output messages.
 * Batch entries are matched to calls by id, so their order in the answer does not matter. Failures
 * to read an entry come back as text, one slot per call, so one bad entry does not stop the
 * others.
 */
#include "platform/ethereum/rpc_answer.h"

#include <set>
#include <unordered_map>

#include "platform/ethereum/eth_batch.h"

namespace platform::eth {

namespace detail {

std::string Clip(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  // max counts bytes, and the mark comes on top: 201 bytes with a max of 200 give 203.
  return std::string(text.substr(0, max)) + "...";
}

// Missing or mistyped fields are left out or replaced rather than thrown on. Code 3, message
// "reverted" and data "0x" give "reverted (code 3, data 0x)".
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
  // Checked before the id, so that an error sent with a null id is still reported as the node's
  // error.
  if (answer.contains("error")) return "the node answered with an error: " + RpcErrorText(answer["error"]);
  if (!answer.contains("id") || answer["id"] != id) return "the answer is for another request: " + Clip(raw);
  if (!answer.contains("result") || !answer["result"].is_string())
    return "the answer has no result text: " + Clip(raw);
  const std::string& hex = answer["result"].get_ref<const std::string&>();
  // FromHex would also take bare digits or "0X", so the exact prefix is required here.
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

std::string EthCallBatchBody(std::span<const uint64_t> ids, const std::string& from, const std::string& to,
                             std::span<const Bytes> data) {
  nlohmann::json body = nlohmann::json::array();
  for (size_t k = 0; k < ids.size(); ++k) {
    // data is indexed by the position in ids, so it needs at least as many items.
    nlohmann::json call = {{"from", from}, {"to", to}, {"data", ToHex(data[k])}};
    body.push_back({{"jsonrpc", "2.0"}, {"id", ids[k]}, {"method", "eth_call"}, {"params", {call, "latest"}}});
  }
  return body.dump();
}

bool ReadBatchAnswer(std::string_view body, std::span<const uint64_t> ids, std::span<FunctionOutput* const> outputs,
                     std::vector<std::string>& errors) {
  // With exceptions off, bad JSON gives a discarded value; the return below then leaves errors and
  // outputs untouched.
  const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  if (answer.is_discarded() || !answer.is_array()) return false;
  std::unordered_map<uint64_t, size_t> byId;
  // emplace keeps the first position of a repeated id, so ids must differ for each call to get its
  // entry.
  for (size_t k = 0; k < ids.size(); ++k) byId.emplace(ids[k], k);
  std::vector<const nlohmann::json*> entry(ids.size(), nullptr);
  std::vector<bool> twice(ids.size(), false);
  // An error that names no call (id null: the node refused the batch as a
  // whole, or part of it) explains the calls left without an entry.
  std::set<std::string> unclaimed;
  for (const auto& e : answer) {
    if (!e.is_object()) continue;
    const auto id = e.find("id");
    // Only an unsigned integer id is looked up; null, text or a negative number counts as naming
    // no call.
    const auto it = id != e.end() && id->is_number_unsigned() ? byId.find(id->get<uint64_t>()) : byId.end();
    if (it == byId.end()) {
      if (e.contains("error")) unclaimed.insert(detail::RpcErrorText(e["error"]));
      continue;
    }
    if (entry[it->second]) twice[it->second] = true;
    entry[it->second] = &e;
  }
  // Sorted, so that the text does not depend on the order of the entries.
  std::string said;
  for (const auto& text : unclaimed) said += (said.empty() ? "" : "; ") + text;
  errors.assign(ids.size(), {});
  for (size_t k = 0; k < ids.size(); ++k) {
    // With two entries there is no telling which is right, so neither is decoded and the output
    // stays as it was.
    if (twice[k]) {
      errors[k] = "the batch answer has more than one entry for this call";
    } else if (!entry[k]) {
      errors[k] = "the batch answer has no entry for this call";
      if (!unclaimed.empty()) errors[k] += " (the node said: " + said + ")";
    } else {
      errors[k] = detail::ReadAnswerObject(*entry[k], ids[k], *outputs[k], entry[k]->dump());
    }
  }
  return true;
}

}  // namespace platform::eth
