#pragma once
// The frame clock and the wall clock.
// Lifetime: one Clock per Engine, alive as long as the engine. The UTC clock is
// process-wide and replaceable for tests. Threading: main thread only, except
// UtcNow(), which any thread may call.
#include <cstdint>
#include <functional>

namespace qv {

class Clock {
  public:
    // Scaled frame time of the current frame (game time).
    float deltaTime() const { return delta_; }
    // Unscaled frame time (real seconds, unaffected by pause or time scale).
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    // Game time since start-up (sum of scaled frame times).
    double time() const { return time_; }
    // Real seconds since start-up (sum of unscaled frame times).
    double realtimeSinceStartup() const { return realtime_; }
    int frameCount() const { return frames_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Advances by one frame of `realDt` real seconds. Called by the engine.
    void Advance(float realDt);

  private:
    float delta_ = 0, unscaledDelta_ = 0, timeScale_ = 1;
    double time_ = 0, realtime_ = 0;
    int frames_ = 0;
    int targetFrameRate_ = 60;
};

// UTC wall clock as seconds since 1970-01-01 (Unix time).
int64_t UtcNow();
// The system's own clock, whatever source UtcNow() reads.
int64_t SystemUtcNow();
// Tests replace the wall clock; pass nullptr to restore the system clock.
void SetUtcSource(std::function<int64_t()> source);

}  // namespace qv
