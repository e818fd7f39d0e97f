#pragma once
// The mixer output: SDL2_mixer opened on the default audio device with the
// fixed channel layout of AudioOut (channel 0 reserved for the looping music
// track, the rest for effects), 44.1 kHz stereo.
// Lifetime: OpenMixerAudioOut() opens the device; the returned output closes
// it when destroyed (after halting every channel). At most one at a time.
// Threading: main thread only.
#include <memory>

#include "platform/audio/audio_out.h"

namespace qv {

// The mixer output, or nullptr (with the reason logged) when no audio device
// can be opened; the caller then keeps the silent output.
std::unique_ptr<AudioOut> OpenMixerAudioOut();

}  // namespace qv
