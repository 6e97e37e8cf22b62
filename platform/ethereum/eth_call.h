#pragma once
// Read calls to a contract over Ethereum JSON-RPC: "eth_call" at the
// "latest" block, sent as a web request through the frame loop.
//
//   TokenURIOutputDTO out;
//   CallResult r;
//   co_await EthCall(nodeUrl, playerAddress, contract, fn, out, r);  // in a routine
//   if (!r.ok) Log(r.error);
//
// The awaiting routine resumes in the frame in which the answer arrived (see
// web_request.h). On failure `result.error` names the function and what was
// wrong: the node could not be reached, an HTTP error status, a JSON-RPC
// error (a revert among them, with its data), or an answer that is not a
// JSON-RPC result or does not decode as the output's types. The request's
// timeout bounds the wait, so an answer always comes.

#include <memory>
#include <string>

#include "platform/engine/routine.h"
#include "platform/ethereum/messages.h"

namespace platform {
class WebRequest;
}

namespace platform::eth {

struct CallResult {
  bool ok = false;
  std::string error;
};

// A JSON-RPC request id not used before in this process.
uint64_t NextRequestId();

// The JSON-RPC request body for an eth_call of `data` from `from` to `to`.
std::string EthCallBody(uint64_t id, const std::string& from, const std::string& to, const Bytes& data);

// Reads a JSON-RPC answer (the HTTP body) to the call with `id` and decodes its
// result into `output`. Returns an empty text on success, else what was wrong.
std::string ReadEthCallAnswer(std::string_view body, uint64_t id, FunctionOutput& output);

// Runs the read call; fills `output` and `result`. `function`, `output` and
// `result` must outlive the routine (they live in the awaiting routine's frame).
Routine EthCall(std::string nodeUrl, std::string from, std::string to, const FunctionMessage& function,
                FunctionOutput& output, CallResult& result);

}  // namespace platform::eth
