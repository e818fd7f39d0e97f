#pragma once
// The browser backend: the SDL backend on SDL's browser port (a WebGL2
// canvas, touch and mouse, WebAudio), with the loop's pacing left to the
// page's animation frames. A run that must match the desktop's simulated
// time (the bot) steps a fixed frame time and may run several frames in one
// animation frame, drawing only the ones the loop asks for.
// Lifetime: owned by the page's main; lives until the page goes.
// Threading: main thread only (the page has no other).
#include "platform/sdl/sdl_backend.h"

namespace qv {

class WebBackend : public SdlBackend {
  public:
    // fixedDt > 0: every frame advances exactly that much; 0: real time.
    explicit WebBackend(float fixedDt) : fixedDt_(fixedDt) {}
    float NextFrameDt(int targetFrameRate) override;
    void Present() override;
    // Whether the next Present draws (a frame that nobody sees is skipped).
    void SetDrawNext(bool draw) { drawNext_ = draw; }

  private:
    float fixedDt_;
    bool drawNext_ = true;
};

}  // namespace qv
