#pragma once
// The headless backend: no window, no GPU, no audio device. Frames advance by
// a fixed step so runs are deterministic.
// Lifetime: owned by the app. Threading: main thread only.
#include "platform/core/backend.h"

namespace qv {

class HeadlessBackend : public Backend {
  public:
    bool Init(const BackendConfig& cfg) override;
    bool PumpEvents() override;
    float NextFrameDt(int) override { return dt_; }
    void Present() override {}
    bool headless() const override { return true; }

  private:
    float dt_ = 0.02f;
};

}  // namespace qv
