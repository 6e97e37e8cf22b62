/*
 * Pairs each read call with the type its answer is decoded into. Each message is two classes: a
 * Base that fixes the ABI type and the C++ type of the value through SingleValueOutput, and an
 * empty class derived from it. The routines declare the derived one, hand it to a call, and read
 * ReturnValue1 once the call's result is ok.
 */
#pragma once
// Output messages of the asset contracts' read functions: one property,
// ReturnValue1, at ABI position 1 with an empty name.

#include <string>

#include "platform/ethereum/messages.h"

namespace KeltoServices::Contracts {

// The count is a full uint256, so ReadAll compares it with the int32_t maximum before narrowing:
// 2147483647 passes, 2147483648 is refused.
class BalanceOfOutputDTOBase
    : public platform::eth::SingleValueOutput<platform::eth::AbiType::Uint256, platform::eth::uint256> {};
class BalanceOfOutputDTO : public BalanceOfOutputDTOBase {};

// Addresses and texts are both std::string in C++, so only the AbiType argument tells this message
// from one like NameOutputDTOBase.
class GetApprovedOutputDTOBase
    : public platform::eth::SingleValueOutput<platform::eth::AbiType::Address, std::string> {};
class GetApprovedOutputDTO : public GetApprovedOutputDTOBase {};

class IsApprovedForAllOutputDTOBase
    : public platform::eth::SingleValueOutput<platform::eth::AbiType::Bool, bool> {};
class IsApprovedForAllOutputDTO : public IsApprovedForAllOutputDTOBase {};

class NameOutputDTOBase
    : public platform::eth::SingleValueOutput<platform::eth::AbiType::String, std::string> {};
class NameOutputDTO : public NameOutputDTOBase {};

class OwnerOutputDTOBase
    : public platform::eth::SingleValueOutput<platform::eth::AbiType::Address, std::string> {};
class OwnerOutputDTO : public OwnerOutputDTOBase {};

class OwnerOfOutputDTOBase
    : public platform::eth::SingleValueOutput<platform::eth::AbiType::Address, std::string> {};
class OwnerOfOutputDTO : public OwnerOfOutputDTOBase {};

class SupportsInterfaceOutputDTOBase
    : public platform::eth::SingleValueOutput<platform::eth::AbiType::Bool, bool> {};
class SupportsInterfaceOutputDTO : public SupportsInterfaceOutputDTOBase {};

class SymbolOutputDTOBase
    : public platform::eth::SingleValueOutput<platform::eth::AbiType::String, std::string> {};
class SymbolOutputDTO : public SymbolOutputDTOBase {};

class TokenByIndexOutputDTOBase
    : public platform::eth::SingleValueOutput<platform::eth::AbiType::Uint256, platform::eth::uint256> {};
class TokenByIndexOutputDTO : public TokenByIndexOutputDTOBase {};

class TokenOfOwnerByIndexOutputDTOBase
    : public platform::eth::SingleValueOutput<platform::eth::AbiType::Uint256, platform::eth::uint256> {};
class TokenOfOwnerByIndexOutputDTO : public TokenOfOwnerByIndexOutputDTOBase {};

// ReturnValue1 carries the token's DNA here: ReadToken and ReadBatched pass it to Decode, which
// reads it as hex.
class TokenURIOutputDTOBase
    : public platform::eth::SingleValueOutput<platform::eth::AbiType::String, std::string> {};
class TokenURIOutputDTO : public TokenURIOutputDTOBase {};

class TotalSupplyOutputDTOBase
    : public platform::eth::SingleValueOutput<platform::eth::AbiType::Uint256, platform::eth::uint256> {};
class TotalSupplyOutputDTO : public TotalSupplyOutputDTOBase {};

}  // namespace KeltoServices::Contracts
