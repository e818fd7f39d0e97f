#pragma once
// Stepwise routines: C++20 coroutines that the engine resumes frame by frame.
//
//   Routine Blink(GameObject* go) {
//       for (;;) { go->SetActive(!go->activeSelf()); co_await seconds(0.5f); }
//   }
//   component->StartRoutine(Blink(go));
//
// A routine runs synchronously up to its first wait. It may wait for the next
// frame, for seconds of game time, for real seconds, until a predicate holds,
// or for another routine (co_await OtherRoutine()). A routine belongs to the
// component that started it and ends when that component is destroyed or its
// object becomes inactive.
// Lifetime: frames are owned by the engine's scheduler. Threading: main thread.
#include <functional>
#include <utility>

#include "platform/core/coroutine.h"

namespace qv {

struct RoutineTask;

class Routine {
  public:
    struct promise_type {
        coro::coroutine_handle<> continuation;
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(
                coro::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                return c ? c : coro::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    bool done() const { return !h_ || h_.done(); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it as a child; the parent resumes when it ends.
    bool await_ready() const noexcept { return done(); }
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<> parent) noexcept {
        h_.promise().continuation = parent;
        return h_;
    }
    void await_resume() const noexcept {}

  private:
    Handle h_;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum Kind { NextFrame, GameTime, RealTime, Until } kind = NextFrame;
    double at = 0;
    std::function<bool()> pred;
};

namespace detail {
// Records the wait of the routine being resumed and the handle to resume.
void SuspendCurrent(coro::coroutine_handle<> h, RoutineWait w);
}  // namespace detail

struct WaitAwaiter {
    RoutineWait w;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) { detail::SuspendCurrent(h, std::move(w)); }
    void await_resume() const noexcept {}
};

WaitAwaiter next_frame();
WaitAwaiter seconds(float t);       // game time
WaitAwaiter real_seconds(float t);  // real time, runs while paused
WaitAwaiter until(std::function<bool()> pred);

}  // namespace qv
