// The headless-only build has no SDL2_mixer: there is never a mixer output,
// and the game keeps the silent one, as it does on a machine without sound.
#include "platform/audio/mixer_audio_out.h"
#include "platform/core/log.h"

namespace qv {

std::unique_ptr<AudioOut> OpenMixerAudioOut() {
    log::Info("no audio device, the game runs silent: this build has no mixer");
    return nullptr;
}

}  // namespace qv
