#pragma once
// What the app needs from a backend: events in, frame pacing, presentation.
// The headless backend steps a fixed frame time with no window, GPU or audio
// device; the SDL backend opens a window and draws.
// Lifetime: created by the app before the engine runs and destroyed after it.
// Threading: main thread only.
#include <string>

namespace qv {

struct BackendConfig {
    int width = 1080, height = 1920;  // window or virtual screen, pixels
    float fixedDt = 0.02f;            // headless frame time
    std::string title = "Quivra";
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual bool Init(const BackendConfig& cfg) = 0;
    // Reads pending events into the input state; false when the player closed
    // the window.
    virtual bool PumpEvents() = 0;
    // Real seconds since the previous frame (the headless backend returns its
    // fixed step; the window backend paces to the target frame rate).
    virtual float NextFrameDt(int targetFrameRate) = 0;
    virtual void Present() = 0;
    // Writes the last presented frame as PNG; false when there is none.
    virtual bool SaveScreenshot(const std::string& file) { return false; }
    virtual bool headless() const = 0;
    // A replay feeds the input itself: the backend then still pumps its
    // window (closing, resizing) but passes no pointer, key or focus event on.
    void IgnoreInput(bool ignore) { ignoreInput_ = ignore; }

  protected:
    bool ignoreInput_ = false;
};

}  // namespace qv
