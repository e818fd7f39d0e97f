/*
 * Plays one music track at a time and one-shot effects through AudioOut. A music request by name
 * is only queued; the next Update loads it, passes the clip to the other Playmusic and then moves
 * the fade one step. The fade is a small state machine over mvcd, volume_ and wmusic, stepped
 * while fadeRunning_ is set. The switches live outside the instance, so they can be read and set
 * before an AudioMgr exists. Awake loads them from the preferences, which has to happen before
 * Start asks for the menu track.
 */
#include "shell/audio_mgr.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "shell/play_prefs.h"

namespace qv {

AudioMgr* AudioMgr::inst = nullptr;
namespace {
// The two switches: AudioMgr's alone to write.
struct Switches {
    bool SoundEnable = true;
    bool mMusicEnable = true;
};
Switches gSwitches;
}  // namespace

// Bound to the switch itself, so readers see each change at once but cannot write through it.
const bool& AudioMgr::SoundEnable = gSwitches.SoundEnable;

bool AudioMgr::MusicEnable() {
    return gSwitches.mMusicEnable;
}

void AudioMgr::SetSoundEnable(bool on) {
    gSwitches.SoundEnable = on;
}

AudioMgr::AudioMgr() {
    inst = this;
}

AudioMgr::~AudioMgr() {
    // A newer instance may have taken `inst` by now; only the one it still points to clears it.
    if (inst == this) inst = nullptr;
}

void AudioMgr::Fields(FieldVisitor& v) {
    v.Field("GrayIOSpeed", GrayIOSpeed);
    v.Field("CommonBGM", CommonBGM);
    v.Field("UIBtnDown", UIBtnDown);
    v.Field("UIPageShift", UIPageShift);
    v.Field("PlayerBehitSound", PlayerBehitSound);
    v.Field("PickupSound", PickupSound);
}

void AudioMgr::ResetSwitches() {
    gSwitches.SoundEnable = true;
    gSwitches.mMusicEnable = true;
    // The preferences are reset too, or the next Awake would bring the old values back.
    PlayPrefs::SetSound(true);
    PlayPrefs::SetMusic(true);
}

void AudioMgr::SetMusicEnable(bool on) {
    gSwitches.mMusicEnable = on;
    AudioMgr* m = inst;
    if (!m) return;
    if (on && !m->music_ && !m->wanted_.empty()) {
        // Switched off since start-up: nothing was started, so the track
        // asked for last begins now.
        m->cmusic.clear();
        // Playmusic ignores a name equal to cmusic, hence the clear above. It also checks the
        // switch, which is already on here.
        m->Playmusic(m->wanted_);
        return;
    }
    AudioOut::Get().PauseMusic(!on);
    // With no fade under way this still sets the flag; FadeStep then finds mvcd at 0 and clears
    // it.
    m->fadeRunning_ = on;
}

void AudioMgr::Awake() {
    // The switches as the player left them.
    gSwitches.SoundEnable = PlayPrefs::Sound();
    gSwitches.mMusicEnable = PlayPrefs::Music();
}

AudioMgr::Clip AudioMgr::LoadClip(const std::string& path) {
    Clip c{path, nullptr};
    if (path.empty()) return c;
    if (auto it = cache_.find(path); it != cache_.end()) {
        c.sound = it->second;
        return c;
    }
    auto res = Resources::Get().Clip(path);
    if (!res) {
        log::Error("audio clip " + path + " is not in the resources");
        return c;
    }
    c.sound = AudioOut::Get().Load(res->file);
    // A failed load is not cached, so the next request for the path tries again.
    if (c.sound) cache_[path] = c.sound;
    return c;
}

void AudioMgr::Start() {
    PlayCommonBGMusic();
}

void AudioMgr::Playmusic(const Clip& clip) {
    if (!gSwitches.mMusicEnable || !clip) return;
    fadeRunning_ = true;
    if (!music_) {
        music_ = clip;
        volume_ = 0;
        AudioOut::Get().SetMusicVolume(0);
        AudioOut::Get().PlayMusic(clip.sound);
        mvcd = 1;
        return;
    }
    // Also for the track that is playing: it fades out and in again.
    mvcd = -1;
    // The old track plays on until its fade-out ends. Another request before then overwrites
    // wmusic, so only the latest one follows.
    wmusic = clip;
}

void AudioMgr::Playmusic(const std::string& name) {
    // Noted before the switch is checked, so that a track refused while music is off can start
    // once it is switched on.
    if (!name.empty()) wanted_ = name;
    if (!gSwitches.mMusicEnable || name.empty() || name == cmusic) return;
    cmusic = name;
    pendingLoads_.push_back(name);
}

void AudioMgr::PlayCommonBGMusic() {
    wanted_ = CommonBGM;
    // Besides allowing any name to be requested again, this makes names still queued stale, so
    // Update skips them.
    cmusic.clear();
    Playmusic(LoadClip(CommonBGM));
}

void AudioMgr::Update() {
    if (!pendingLoads_.empty()) {
        // The loads requested last frame end now; only a name still wanted plays.
        std::vector<std::string> loads;
        loads.swap(pendingLoads_);
        for (const std::string& name : loads) {
            // Requests for A and then B before one Update leave cmusic at B, so A is dropped
            // without being loaded.
            if (name != cmusic) continue;
            Clip c = LoadClip(name);
            if (c) Playmusic(c);
        }
    }
    if (fadeRunning_) FadeStep(Engine::Get().clock().unscaledDeltaTime());
}

void AudioMgr::FadeStep(float dt) {
    if (mvcd == 0) {
        fadeRunning_ = false;
        return;
    }
    // At GrayIOSpeed 10 and dt 0.016 a step is 0.16: a fade-out from 1 reaches 0.04 after six
    // steps and swaps tracks on the seventh.
    float v = volume_ + dt * GrayIOSpeed * float(mvcd);
    if (mvcd == -1 && v < 0) {
        if (wmusic) {
            music_ = wmusic;
            wmusic = Clip{};
            AudioOut::Get().PlayMusic(music_.sound);
        }
        mvcd = 1;
        v = 0;
    }
    if (mvcd == 1 && v > 1) {
        mvcd = 0;
        v = 1;
    }
    volume_ = v;
    AudioOut::Get().SetMusicVolume(v);
}

void AudioMgr::Playsound(const Clip& clip) {
    if (!gSwitches.SoundEnable || !clip) return;
    AudioOut::Get().PlayEffect(clip.sound);
}

void AudioMgr::Playsound(const std::string& path) {
    if (!gSwitches.SoundEnable || path.empty()) return;
    Playsound(LoadClip(path));
}

void AudioMgr::PlayUIBtnDownSound() {
    if (inst) inst->Playsound(inst->UIBtnDown);
}
void AudioMgr::PlayUIPageShiftSound() {
    if (inst) inst->Playsound(inst->UIPageShift);
}
void AudioMgr::PlayPlayerBehitSound() {
    if (inst) inst->Playsound(inst->PlayerBehitSound);
}

void AudioMgr::PlayPickupSound() {
    AudioMgr* m = inst;
    if (!m) return;
    const double now = Engine::Get().clock().realtimeSinceStartup();
    // A refused pickup leaves the time alone, so the gap runs from the last accepted one.
    if (m->TimePlayPickupSound >= 0 && now - m->TimePlayPickupSound < kPickupGap) return;
    m->TimePlayPickupSound = now;
    m->Playsound(m->PickupSound);
}

void AudioMgr::PlaySoundByPath(const std::string& path) {
    if (inst) inst->Playsound(path);
}
void AudioMgr::PlayMusicByName(const std::string& name) {
    if (inst) inst->Playmusic(name);
}
void AudioMgr::PlayMenuMusic() {
    if (inst) inst->PlayCommonBGMusic();
}

}  // namespace qv
