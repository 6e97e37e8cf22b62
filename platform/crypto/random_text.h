#pragma once
// Unguessable texts (login states, nonces) from the system's CSPRNG.

#include <cstddef>
#include <string>

namespace platform::crypto {

// `bytes` random bytes as lower-case hexadecimal (2 * bytes characters).
std::string RandomHex(size_t bytes);

}  // namespace platform::crypto
