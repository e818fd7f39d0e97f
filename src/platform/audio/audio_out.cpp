/*
 * Holds the process's one output in a function-local static, built silent on first use; a null
 * given to Use becomes a new silent output.
 */
#include "platform/audio/audio_out.h"

#include "platform/audio/silent_audio_out.h"

namespace qv {

namespace {
std::unique_ptr<AudioOut>& Current() {
    static std::unique_ptr<AudioOut> out = std::make_unique<SilentAudioOut>();
    return out;
}
}  // namespace

AudioOut& AudioOut::Get() {
    return *Current();
}

void AudioOut::Use(std::unique_ptr<AudioOut> out) {
    Current() = out ? std::move(out) : std::make_unique<SilentAudioOut>();
}

}  // namespace qv
