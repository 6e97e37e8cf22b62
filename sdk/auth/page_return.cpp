/*
 * Reads and builds the addresses of a login that leaves a web page and comes back to it.
 * PageReturnAddress puts the state into the page's address, and PendingText turns the waiting
 * login into text that ReadPending restores after the page starts afresh. ReadPageReturn then
 * separates state and token from the returned address, and RefusePageReturn compares them with the
 * restored login. These functions keep no state of their own.
 */
#include "sdk/auth/page_return.h"

#include <cctype>

#include <nlohmann/json.hpp>

namespace KeltoServices {
namespace {

constexpr std::string_view kTokenName = "token";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes "%2F" as 2 * 16 + 15 = 47, a slash. An incomplete or invalid escape such as "%4" or
// "%2G" stays as written, and "+" is not turned into a space.
std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

// For "?a=1&state=S&token=T#x" this gives state S, token T and an address ending in "?a=1".
PageReturn ReadPageReturn(std::string_view pageAddress) {
  PageReturn back;
  const std::string_view page = pageAddress.substr(0, pageAddress.find('#'));
  const size_t mark = page.find('?');
  back.address = std::string(page.substr(0, mark));
  if (mark == std::string_view::npos) return back;
  const std::string_view query = page.substr(mark + 1);
  bool sawState = false, sawToken = false;
  std::string kept;
  // The last piece sets `from` to size + 1, which ends the loop; an empty query yields one empty
  // piece, which is skipped.
  for (size_t from = 0; from <= query.size();) {
    size_t to = query.find('&', from);
    if (to == std::string_view::npos) to = query.size();
    const std::string_view piece = query.substr(from, to - from);
    from = to + 1;
    if (piece.empty()) continue;
    const size_t eq = piece.find('=');
    // Names are compared unescaped, so "%73tate" counts as "state" and cannot slip past the repeat
    // check.
    const std::string name = Unescape(piece.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? "" : Unescape(piece.substr(eq + 1));
    if (name == kPageStateName || name == kTokenName) {
      bool& saw = name == kTokenName ? sawToken : sawState;
      back.repeated = back.repeated || saw;
      saw = true;
      (name == kTokenName ? back.token : back.state) = value;
      continue;
    }
    if (!kept.empty()) kept += '&';
    // Other parameters keep their original escaping and order.
    kept += piece;
  }
  // Neither of two values is preferred. any() still reports the return, so the caller cleans the
  // address and refuses it.
  if (back.repeated) {
    back.state.clear();
    back.token.clear();
  }
  if (!kept.empty()) back.address += "?" + kept;
  return back;
}

std::string PageReturnAddress(std::string_view pageAddress, std::string_view state) {
  // Dropping an earlier state first keeps a second login from producing a repeated one:
  // "?lang=en&state=old" becomes "?lang=en&state=S".
  std::string address = ReadPageReturn(pageAddress).address;
  address += address.find('?') == std::string::npos ? '?' : '&';
  return address.append(kPageStateName).append("=").append(state);
}

std::string PendingText(const PendingPageLogin& pending) {
  return nlohmann::json{{"state", pending.state}, {"gameId", pending.gameId}, {"until", pending.until}}.dump();
}

std::optional<PendingPageLogin> ReadPending(std::string_view text) {
  // With exceptions off, malformed text gives a discarded value, which fails is_object. Each
  // contains test must come before its lookup, since indexing a const object by a missing key is
  // undefined.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("state") || !j["state"].is_string() || !j.contains("gameId") ||
      !j["gameId"].is_string() || !j.contains("until") || !j["until"].is_number_integer())
    return std::nullopt;
  return PendingPageLogin{j["state"].get<std::string>(), j["gameId"].get<std::string>(), j["until"].get<int64_t>()};
}

std::optional<std::string> RefusePageReturn(const std::optional<PendingPageLogin>& pending, const PageReturn& back,
                                            std::string_view gameId, int64_t now) {
  if (back.repeated) return "the return address repeats its state or token";
  // An empty stored state counts as no login, so it can never match an empty returned one.
  if (!pending || pending->state.empty()) return "no login of this page waits for a return";
  if (back.state.empty()) return "the return carries no state";
  if (back.state != pending->state) return "the return is for another login";
  if (pending->gameId != gameId) return "the return is for another game";
  // The last second still counts: with `until` 100, a return at 100 passes and one at 101 is
  // refused.
  if (now > pending->until) return "the login waited longer than LoginTimeoutSeconds";
  if (back.token.empty()) return "the return carries no token";
  return std::nullopt;
}

std::string EscapeQueryValue(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // isalnum is undefined for negative values, and the shift below needs 0 to 255. "&" is 38, so
    // its digits are 2 and 6: "%26".
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kDigits[u >> 4];
      out += kDigits[u & 15];
    }
  }
  return out;
}

}  // namespace KeltoServices
