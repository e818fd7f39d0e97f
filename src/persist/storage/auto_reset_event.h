#pragma once
// An auto-reset event without a lock: Set() wakes one waiter (or lets the
// next Wait() pass at once); every Wait() that returns consumes the signal.
// Threading: any number of setters, one waiter.
#include <atomic>

namespace qv {

class AutoResetEvent {
  public:
    void Set() {
        flag_.store(1);
        flag_.notify_one();
    }
    void Wait() {
        while (flag_.exchange(0) == 0) flag_.wait(0);
    }
    // Back to unset (for a process that starts over, see Storage).
    void Reset() { flag_.store(0); }

  private:
    std::atomic<int> flag_{0};
};

}  // namespace qv
