#include "app/wire_audio.h"

#include "app/app.h"
#include "battle/hud/battle_view.h"
#include "battle/run/battle_run.h"
#include "combat/actor/actor.h"
#include "combat/damage/combat_run.h"
#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/role.h"
#include "persist/storage/storage.h"
#include "platform/audio/audio_out.h"
#include "platform/audio/mixer_audio_out.h"
#include "platform/core/signal.h"
#include "shell/audio_mgr.h"
#include "shell/sound_out.h"
#include "shell/text/ctt.h"
#include "ui/guide/guide_progress.h"
#include "ui/guide/ui_guide.h"
#include "ui/settings/profile_erase.h"

namespace qv {

namespace {

// Every sound the game asks for goes to the audio manager.
class AudioMgrSound : public SoundOut {
  public:
    void PlayEffect(const std::string& path) override { AudioMgr::PlaySoundByPath(path); }
    void PlayButton() override { AudioMgr::PlayUIBtnDownSound(); }
    void PlayPage() override { AudioMgr::PlayUIPageShiftSound(); }
    void PlayPickup() override { AudioMgr::PlayPickupSound(); }
    void PlayMusic(const std::string& name) override {
        if (name == "menu")
            AudioMgr::PlayMenuMusic();
        else
            AudioMgr::PlayMusicByName(name);
    }
};

// The guide's progress is the level-progress record's guide chunk.
class ProfileGuideProgress : public GuideProgress {
  public:
    bool HasCmpt(int id, int step) const override {
        if (!Role::LvlProgress || step < 0) return false;
        return Role::LvlProgress->mGuidePrg.HasCmpt(id, uint32_t(step));
    }
    void SetProgress(int id, int step) override {
        if (!Role::LvlProgress || step < 0) return;
        Role::LvlProgress->mGuidePrg.SetProgress(id, uint32_t(step));
    }
};

// The battle's walking hint (the battle screen's tutorial object, whose
// guide mark raises the overlay): up while the object is shown; walking 3
// units swaps the tip for the attack tip and drops the sliding hand; leaving
// the walk then, or the hero's death, hides the object and with it the
// overlay of its mark, which counts the step as done. A won level takes its
// hint down, and once the hero has taken any step after the run's first
// level was entered the hint is not raised again in that run.
class GuideForBattle : public BattleGuide {
  public:
    bool Active() override {
        GameObject* g = Hint();
        return g && g->activeInHierarchy();
    }
    void WalkDone() override {
        UIGuide::SetTip(ctt::upAtkTip());
        UIGuide::HideTapMove();
    }
    void Hide() override {
        if (GameObject* g = Hint(); g && g->activeSelf()) g->SetActive(false);
    }
    void Walked() override { BattleRun::NoteHeroStep(); }

  private:
    static GameObject* Hint() {
        return BattleView::inst ? BattleView::inst->ForGuideBattle.get() : nullptr;
    }
};

class StorageProfileErase : public ProfileErase {
  public:
    void EraseProfile() override { Storage::DeleteLocalArchives(); }
    bool StartAfresh() override {
        RequestFreshStart();
        return true;
    }
};

struct AudioProviders {
    AudioMgrSound sound;
    ProfileGuideProgress guideProgress;
    GuideForBattle battleGuide;
    StorageProfileErase profileErase;
    // Every hit on the hero plays his hurt sound.
    Connection heroHurt;
};

AudioProviders& P() {
    static AudioProviders p;
    return p;
}

}  // namespace

void WireAudio() {
    AudioProviders& p = P();
    Seam<SoundOut>::provide(&p.sound);
    Seam<GuideProgress>::provide(&p.guideProgress);
    Seam<BattleGuide>::provide(&p.battleGuide);
    Seam<ProfileErase>::provide(&p.profileErase);
    p.heroHurt = Actor::heroHurt.Scoped([] { AudioMgr::PlayPlayerBehitSound(); });
}

void OpenAudioOutput(bool headless) {
    if (headless) return;
    if (auto out = OpenMixerAudioOut()) AudioOut::Use(std::move(out));
}

void CloseAudioOutput() {
    AudioOut::Use(nullptr);
}

}  // namespace qv
