#pragma once
/// @file
/// The one error type of the Kelto SDK.

#include <stdexcept>
#include <string>
#include <string_view>

/// Types that belong to the library as a whole rather than to one service.
namespace kelto {

/// What kind of fault an Error reports, so that a caller can react without
/// reading the message.
enum class ErrorKind {
  /// Input that is not in the form it must have: a token, a DNA string, a
  /// filter or config file, a service's answer.
  Malformed,
  /// Well-formed input whose value lies outside what is accepted.
  OutOfRange,
  /// A peer or a check said no: a signature, an expired token, a refused
  /// request.
  Rejected,
  /// A peer could not be reached or did not answer in time.
  Unreachable,
  /// Something looked for is not there: a stored login, a shipped file.
  NotFound,
};

/// The name of `kind` in lower case ("malformed", "out of range", ...).
std::string_view ToString(ErrorKind kind);

/// Every failure the SDK raises is an Error or derives from it: catching
/// `kelto::Error` catches them all. `what()` is the message alone, the text
/// the SDK has always given; `where()` names the part of the SDK, or the
/// input, that the fault was found in.
class Error : public std::runtime_error {
 public:
  /// An error of `kind`, found in `where`, described by `message`.
  Error(ErrorKind kind, std::string where, const std::string& message)
      : std::runtime_error(message), kind_(kind), where_(std::move(where)) {}

  /// The kind of the fault.
  ErrorKind kind() const noexcept { return kind_; }
  /// The part of the SDK or the input the fault was found in.
  const std::string& where() const noexcept { return where_; }

 private:
  ErrorKind kind_;
  std::string where_;
};

}  // namespace kelto
