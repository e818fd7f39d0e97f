/*
 * Advances game time and real time together each frame, and reads UTC from a replaceable source
 * behind a mutex.
 */
#include "platform/core/clock.h"

#include <chrono>
#include <mutex>

namespace qv {

void Clock::Advance(float realDt) {
    // A negative step counts as zero, so neither time runs backwards.
    if (realDt < 0) realDt = 0;
    unscaledDelta_ = realDt;
    delta_ = realDt * timeScale_;
    time_ += delta_;
    realtime_ += realDt;
    ++frames_;
}

namespace {
std::mutex g_utcMu;
std::function<int64_t()> g_utc;
}  // namespace

int64_t UtcNow() {
    {
        std::lock_guard lk(g_utcMu);
        // Called with the lock held, so a source must not call UtcNow() or SetUtcSource() itself.
        if (g_utc) return g_utc();
    }
    return SystemUtcNow();
}

int64_t SystemUtcNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void SetUtcSource(std::function<int64_t()> source) {
    std::lock_guard lk(g_utcMu);
    g_utc = std::move(source);
}

}  // namespace qv
