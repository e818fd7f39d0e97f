#pragma once
// Reports a benchmark's time per iteration as a percentage of the 20 ms frame
// budget, as the counter "frame_pct". Wrap the timing loop:
//
//   { FrameShare share(state); for (auto _ : state) Work(); }
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

class FrameShare {
  public:
    explicit FrameShare(benchmark::State& s, double workPerIteration = 1.0)
        : s_(s), per_(workPerIteration), t0_(std::chrono::steady_clock::now()) {}
    ~FrameShare() {
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count();
        double iters = std::max<double>(1.0, double(s_.iterations()) * per_);
        s_.counters["frame_pct"] = 100.0 * secs / iters / 0.020;
    }

  private:
    benchmark::State& s_;
    double per_;
    std::chrono::steady_clock::time_point t0_;
};
