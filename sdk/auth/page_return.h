#pragma once
// A login by redirect, for a program that runs in a web page: the page goes
// to the login page with its own address plus "state=<hex>" as the return
// address, and the issuer sends it back there with "token=<jwt>" added. The
// pending login (its state, game and deadline) is kept in the tab's session
// storage meanwhile, since the return is a fresh start of the page. A
// return is read once: its state and token leave the address, and the
// pending login ends whether or not the return matches it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace KeltoServices {

inline constexpr std::string_view kPageStateName = "state";
// The session storage key of the pending login.
inline constexpr std::string_view kPendingPageLoginKey = "tarnfell.kelto.login";

// What a page address brings back.
struct PageReturn {
  std::string state;      // empty: none
  std::string token;      // empty: none
  bool repeated = false;  // "state" or "token" came twice: not read
  std::string address;    // the address without them (and without a fragment)
  bool any() const { return repeated || !state.empty() || !token.empty(); }
};
PageReturn ReadPageReturn(std::string_view pageAddress);

// `pageAddress` less any earlier state and token, plus "state=<state>".
std::string PageReturnAddress(std::string_view pageAddress, std::string_view state);

struct PendingPageLogin {
  std::string state, gameId;
  int64_t until = 0;  // seconds since the epoch after which the login is over
};
std::string PendingText(const PendingPageLogin& pending);
// None for text that is not a pending login.
std::optional<PendingPageLogin> ReadPending(std::string_view text);

// Why a return is not taken for the pending login, or none when it is.
std::optional<std::string> RefusePageReturn(const std::optional<PendingPageLogin>& pending, const PageReturn& back,
                                            std::string_view gameId, int64_t now);

// Percent-encodes all but the unreserved characters, for a query value.
std::string EscapeQueryValue(std::string_view text);

}  // namespace KeltoServices
