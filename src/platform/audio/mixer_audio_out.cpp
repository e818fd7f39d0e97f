#include "platform/audio/mixer_audio_out.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/core/log.h"

namespace qv {

namespace {

// Sole owner of its chunk, which is freed with the last shared reference.
class MixerSound : public Sound {
  public:
    MixerSound(std::string f, Mix_Chunk* c) : file_(std::move(f)), chunk_(c) {}
    ~MixerSound() override { Mix_FreeChunk(chunk_); }
    const std::string& file() const override { return file_; }
    Mix_Chunk* chunk() const { return chunk_; }

  private:
    std::string file_;
    Mix_Chunk* chunk_;
};

class MixerAudioOut : public AudioOut {
  public:
    ~MixerAudioOut() override {
        // Every channel must stop before the references go, since dropping the last one frees a
        // chunk that a channel could still be reading.
        Mix_HaltChannel(-1);
        music_.reset();
        for (auto& s : effects_) s.reset();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::shared_ptr<const Sound> Load(const std::string& file) override {
        Mix_Chunk* c = Mix_LoadWAV(file.c_str());
        if (!c) {
            log::Error("sound " + file + " does not load: " + Mix_GetError());
            return nullptr;
        }
        return std::make_shared<MixerSound>(file, c);
    }

    void PlayMusic(std::shared_ptr<const Sound> s) override {
        // Halting first lets the old track be freed by the assignment below. A null, or a Sound of
        // another output, casts to null and leaves the music stopped.
        Mix_HaltChannel(kMusicChannel);
        music_ = std::dynamic_pointer_cast<const MixerSound>(s);
        if (music_) Mix_PlayChannel(kMusicChannel, music_->chunk(), -1);
    }

    void PauseMusic(bool paused) override {
        if (paused)
            Mix_Pause(kMusicChannel);
        else
            Mix_Resume(kMusicChannel);
    }

    void SetMusicVolume(float v) override {
        // Never negative (clamped): adding a half rounds it.
        // NOLINTNEXTLINE(bugprone-incorrect-roundings)
        Mix_Volume(kMusicChannel, int(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f));
    }

    bool PlayEffect(std::shared_ptr<const Sound> s) override {
        auto m = std::dynamic_pointer_cast<const MixerSound>(s);
        if (!m) return false;
        // Reserved channels are never picked by -1: the music keeps channel 0.
        const int ch = Mix_PlayChannel(-1, m->chunk(), 0);
        // The mixer returns -1 when no channel is free; the test also keeps the index into
        // effects_ within 1 to 15.
        if (ch <= kMusicChannel || ch >= kChannels) return false;
        // Held until the channel is reused, so a clip is never freed mid-play.
        effects_[ch] = std::move(m);
        return true;
    }

    bool silent() const override { return false; }

  private:
    std::shared_ptr<const MixerSound> music_;
    std::shared_ptr<const MixerSound> effects_[kChannels];
};

}  // namespace

std::unique_ptr<AudioOut> OpenMixerAudioOut() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Info(std::string("no audio device, the game runs silent: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log::Info(std::string("no audio device, the game runs silent: ") + Mix_GetError());
        // The audio subsystem stays up until SDL_Quit: quitting it here
        // waits for its device watcher's next wake, a tenth of a second of
        // start-up on a machine without a sound card.
        return nullptr;
    }
    Mix_AllocateChannels(AudioOut::kChannels);
    Mix_ReserveChannels(1);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    Mix_Volume(AudioOut::kMusicChannel, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    log::Info(std::string("audio: ") + (driver ? driver : "?") + ", " +
              std::to_string(AudioOut::kChannels) + " channels (music on channel 0)");
    return std::make_unique<MixerAudioOut>();
}

}  // namespace qv
