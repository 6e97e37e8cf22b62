#pragma once
// Pieces of C++20's standard library that the browser build's libc++ lacks,
// given in std so that the code keeps its one spelling. The web build
// includes this header in every file (cmake/Web.cmake); elsewhere it adds
// nothing.

#ifdef __cplusplus
#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 17000 && defined(__EMSCRIPTEN__)
// Floating-point from_chars: read as the C locale does, which is the only
// locale of this build.
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  const std::string text(first, last);
  // from_chars takes no leading space or plus sign, which strtod would.
  if (text.empty() || text[0] == ' ' || text[0] == '+' || text[0] == '\t' || text[0] == '\n')
    return {first, errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  if (errno == ERANGE) return {first + (end - text.c_str()), errc::result_out_of_range};
  value = v;
  return {first + (end - text.c_str()), errc{}};
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  double v = 0;
  const from_chars_result r = from_chars(first, last, v);
  if (r.ec == errc{}) value = static_cast<float>(v);
  return r;
}
// Shortest text that reads back as the same value: the fewest significant
// digits that round-trip, each length correctly rounded, as to_chars gives.
#include <cstdio>
#include <cstring>
template <class T>
inline to_chars_result __tf_shortest(char* first, char* last, T value, int maxDigits) {
  char buf[40];
  int n = 0;
  for (int digits = 1; digits <= maxDigits; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (static_cast<T>(std::strtod(buf, nullptr)) == value) break;
  }
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  std::memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, errc{}};
}
inline to_chars_result to_chars(char* first, char* last, float value) { return __tf_shortest(first, last, value, 9); }
inline to_chars_result to_chars(char* first, char* last, double value) { return __tf_shortest(first, last, value, 17); }
}  // namespace std
#endif
#endif
