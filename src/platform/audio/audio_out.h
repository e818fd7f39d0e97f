#pragma once
// AudioOut: where the game's sounds go. One output per process: the mixer
// output opened on a real audio device, or the silent output (headless runs,
// tests, machines with no audio device), under which the game runs the same
// way and simply makes no sound.
//
// The channel layout is fixed: channel 0 carries the music, one looping
// track at a time with its own volume; channels 1 to kChannels-1 carry sound
// effects, each effect on the first free one (effects overlap; when every
// effect channel is busy the new effect is dropped).
//
// Lifetime: Get() returns the output installed with Use() (the silent one
// until then). A Sound is shared: it stays valid while anyone holds it, and
// an output frees its device only after stopping every channel. Use() with a
// new output drops the old one; Sounds loaded from it must not be played on
// another output.
// Threading: main thread only (the mixer plays on its own device thread,
// which never calls back into the game).
#include <memory>
#include <string>

namespace qv {

// A decoded clip, ready to play. Opaque to the game.
class Sound {
  public:
    virtual ~Sound() = default;
    // The file it was decoded from.
    virtual const std::string& file() const = 0;
};

class AudioOut {
  public:
    static constexpr int kChannels = 16;
    static constexpr int kMusicChannel = 0;

    virtual ~AudioOut() = default;

    // The output in use (never null).
    static AudioOut& Get();
    // Installs `out`; nullptr puts the silent output back.
    static void Use(std::unique_ptr<AudioOut> out);

    // Decodes a WAV or OGG file; nullptr (and an error logged) when the file
    // is missing or not audio.
    virtual std::shared_ptr<const Sound> Load(const std::string& file) = 0;

    // Music channel: `s` replaces the current track and loops from its start;
    // nullptr stops the music.
    virtual void PlayMusic(std::shared_ptr<const Sound> s) = 0;
    // Pauses or resumes the music where it is.
    virtual void PauseMusic(bool paused) = 0;
    // 0 (silent) to 1 (full); values outside are clamped.
    virtual void SetMusicVolume(float v) = 0;

    // Plays `s` once on a free effect channel; false when it was dropped
    // (no sound, or every effect channel busy).
    virtual bool PlayEffect(std::shared_ptr<const Sound> s) = 0;

    // True for the silent output.
    virtual bool silent() const = 0;
};

}  // namespace qv
