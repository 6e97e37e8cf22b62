#pragma once
// C++20 coroutine types for every build. Some standard libraries (the
// browser build's) carry them only as <experimental/coroutine>, which their
// compiler still accepts; there the names are made visible in std so that
// the routines keep one spelling. coroutine_traits stays where the library
// put it: the compiler looks it up there and refuses it in both places.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
