#pragma once
// The chain a JSON-RPC node serves: "eth_chainId", answered with a hex
// quantity ("0x13881" for 80001).
//
//   uint256 id;
//   CallResult r;
//   co_await EthChainId(nodeUrl, id, r);   // in a routine
//
// On failure `result.error` names what was wrong, as EthCall's do.

#include <string>
#include <string_view>

#include "platform/engine/routine.h"
#include "platform/ethereum/eth_call.h"
#include "platform/ethereum/uint256.h"

namespace platform::eth {

// Reads the answer (the HTTP body) to the eth_chainId request with `id`;
// empty on success, else what was wrong.
std::string ReadChainIdAnswer(std::string_view body, uint64_t id, uint256& chainId);

// `chainId` and `result` must outlive the routine.
Routine EthChainId(std::string nodeUrl, uint256& chainId, CallResult& result);

}  // namespace platform::eth
