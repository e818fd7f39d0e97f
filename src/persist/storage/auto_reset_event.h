#pragma once
// An auto-reset event without a lock: Set() lets the next Wait() pass (one
// waiter); every Wait() that returns consumes the signal.
//
// Set() is a single atomic store and never enters the kernel: the setter is
// the main thread in the middle of a frame, and waking a sleeping thread
// there costs more than the whole storage step may take (a wake-up under
// load measured 15-18 us, and can hand the main thread's core to the woken
// thread). The waiter checks the signal every `poll` instead, so a set is
// seen within that time; the waiter's check costs next to nothing.
// Threading: any number of setters, one waiter.
#include <atomic>
#include <chrono>
#include <thread>

namespace qv {

class AutoResetEvent {
  public:
    explicit AutoResetEvent(std::chrono::microseconds poll = std::chrono::milliseconds(5))
        : poll_(poll) {}
    void Set() { flag_.store(1); }
    void Wait() {
        while (flag_.exchange(0) == 0) std::this_thread::sleep_for(poll_);
    }
    // Back to unset (for a process that starts over, see Storage).
    void Reset() { flag_.store(0); }

  private:
    std::atomic<int> flag_{0};
    const std::chrono::microseconds poll_;
};

}  // namespace qv
