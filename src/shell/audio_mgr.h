#pragma once
// AudioMgr: the background music with a short fade between tracks, one-shot
// sound effects, the named interface sounds, and the two switches (music,
// sound effects) that the settings screen flips. Both switches last for the
// run: every start begins with music and sound on.
//
// Music: one track at a time on the output's music channel. A new track
// fades the current one out, then fades itself in (GrayIOSpeed volume per
// second, a full fade in 0.1 s). A track requested by name is loaded in the
// frame after the request; of several quick requests only the last plays.
// Switching music off pauses the track and freezes the fade where it is;
// switching it on resumes both.
// Effects overlap on the effect channels; the pickup sound plays at most once
// per 0.2 s of real time.
//
// Clips are resource paths ("music/menu", "sound/pickup": the
// resource store finds PATH.wav or PATH.ogg); decoded clips are kept for reuse.
// Every static entry point does nothing while there is no AudioMgr.
//
// Lifetime: a component of the launcher object, reached through `inst` (set
// in the constructor). Threading: main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_out.h"
#include "platform/core/field_visitor.h"

namespace qv {

class AudioMgr : public Component {
  public:
    QV_COMPONENT(AudioMgr)
    static AudioMgr* inst;

    // A clip: its resource path and the decoded sound (none when empty).
    struct Clip {
        std::string path;
        std::shared_ptr<const Sound> sound;
        explicit operator bool() const { return sound != nullptr; }
    };

    static constexpr float kPickupGap = 0.2f;

    // Sound-effect switch (read-only; set through SetSoundEnable). The two
    // switches are one static object of AudioMgr's.
    static const bool& SoundEnable;
    static void SetSoundEnable(bool on);
    // Music switch (the property MusicEnable).
    static bool MusicEnable();
    static void SetMusicEnable(bool on);

    float GrayIOSpeed = 10;
    std::string CommonBGM = "music/menu";
    std::string UIBtnDown = "sound/ui_btn";
    std::string UIPageShift = "sound/ui_page";
    std::string PlayerBehitSound = "sound/behit";
    std::string PickupSound = "sound/pickup";

    // Fade state: 1 fading in, -1 fading out, 0 still.
    int mvcd = 0;
    // The track that follows a fade-out.
    Clip wmusic;
    // Name of the music last requested by name.
    std::string cmusic;
    // Real time of the last pickup sound (negative: none yet).
    double TimePlayPickupSound = -1;

    AudioMgr();
    ~AudioMgr() override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // Loads (or reuses) a clip by resource path; an empty clip when the path
    // names no audio clip.
    Clip LoadClip(const std::string& path);

    void Playmusic(const Clip& clip);
    void Playmusic(const std::string& name);
    void PlayCommonBGMusic();
    void Playsound(const Clip& clip);
    void Playsound(const std::string& path);

    // The named effects, for every screen.
    static void PlayUIBtnDownSound();
    static void PlayUIPageShiftSound();
    static void PlayPlayerBehitSound();
    static void PlayPickupSound();
    // A sound effect by path (weapon fire and hit sounds).
    static void PlaySoundByPath(const std::string& path);
    // Music by name (a chapter's track) and the menu music.
    static void PlayMusicByName(const std::string& name);
    static void PlayMenuMusic();

    // The music player's state.
    const Clip& music() const { return music_; }
    float musicVolume() const { return volume_; }
    bool fading() const { return fadeRunning_; }

    // Back to music and sound on, also in the preferences (tests; a new
    // process starts with the switches kept there).
    static void ResetSwitches();

  private:
    void FadeStep(float dt);
    Clip music_;
    float volume_ = 0;
    bool fadeRunning_ = false;
    std::vector<std::string> pendingLoads_;
    // The track asked for last, played or not (the music may be off).
    std::string wanted_;
    std::map<std::string, std::shared_ptr<const Sound>> cache_;
};

}  // namespace qv
