#pragma once
// Reading one JSON-RPC answer object to an eth_call; shared by single calls
// and batches. Private to platform/ethereum.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/ethereum/messages.h"

namespace platform::eth::detail {

// `text` cut to at most `max` characters, marked when cut.
std::string Clip(std::string_view text, size_t max = 200);

// "message (code N, data 0x...)" from a JSON-RPC error object.
std::string RpcErrorText(const nlohmann::json& error);

// Decodes the answer object's result into `output`; empty on success, else
// what was wrong. `raw` is the answer as text, quoted in the messages.
std::string ReadAnswerObject(const nlohmann::json& answer, uint64_t id, FunctionOutput& output,
                             std::string_view raw);

}  // namespace platform::eth::detail
