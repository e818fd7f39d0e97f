#pragma once
// The standard coroutine library under one set of names. The browser build's
// C++ library (Emscripten 3.1.6's libc++) has it only as the technical
// specification's <experimental/coroutine>, whose types its compiler uses
// for coroutines there; the desktop has C++20's <coroutine>.
// Lifetime: names only. Threading: any.
#if __has_include(<coroutine>)
#include <coroutine>
namespace qv::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace qv::coro
#else
#include <experimental/coroutine>
namespace qv::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace qv::coro
#endif
