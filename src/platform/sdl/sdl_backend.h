#pragma once
// The window backend: an SDL2 window with an OpenGL 3.3 core context, the
// pointer stream from mouse and touch, the keyboard, and frame pacing.
// Lifetime: owned by the app; Init opens the window, the destructor closes it.
// Threading: main thread only (SDL video and GL are single-threaded here).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/backend.h"

namespace qv {

class SdlBackend : public Backend {
  public:
    SdlBackend();
    ~SdlBackend() override;
    bool Init(const BackendConfig& cfg) override;
    bool PumpEvents() override;
    float NextFrameDt(int targetFrameRate) override;
    void Present() override;
    bool SaveScreenshot(const std::string& file) override;
    bool headless() const override { return false; }
    // Figures of the last drawn frame (benchmarks); nullptr before Init.
    const struct RenderStats* stats() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_;
};

}  // namespace qv
