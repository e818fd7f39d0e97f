#include "app/wire_audio.h"

#include <cmath>

#include "battle/drops/drop_mgr.h"
#include "battle/hud/battle_view.h"
#include "battle/run/run_hooks.h"
#include "battle/settle/ui_jie_shuan.h"
#include "battle/settle/ui_pause.h"
#include "combat/damage/battle_hooks.h"
#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/role.h"
#include "persist/storage/storage.h"
#include "platform/audio/audio_out.h"
#include "platform/audio/mixer_audio_out.h"
#include "platform/ui/rect_transform.h"
#include "shell/audio_mgr.h"
#include "shell/play_prefs.h"
#include "shell/text/ctt.h"
#include "skills/skill_hooks.h"
#include "ui/guide/guide_progress.h"
#include "ui/guide/ui_guide.h"
#include "ui/notices/ui_msg_box.h"
#include "ui/settings/profile_erase.h"

namespace qv {

namespace {

// The guide's progress is the level-progress record's guide chunk.
class ProfileGuideProgress : public IGuideProgress {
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

class StorageProfileErase : public IProfileErase {
  public:
    void EraseProfile() override { Storage::DeleteLocalArchives(); }
};

ProfileGuideProgress g_guideProgress;
StorageProfileErase g_profileErase;
Connection g_handedness;

GameObject* GuideHint() {
    return BattleView::inst ? BattleView::inst->ForGuideBattle.get() : nullptr;
}

// Left-handed: the summon button moves under the left thumb.
void ApplyHandedness() {
    BattleView* v = BattleView::inst;
    GameObject* glow = v ? v->ZhaoHuanSkillGlow.get() : nullptr;
    GameObject* button = glow ? glow->parent() : nullptr;
    auto* rt = button ? button->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    const float x = std::fabs(rt->anchoredPosition.x);
    rt->anchoredPosition.x = PlayPrefs::LeftHanded() ? -x : x;
}

void WireSounds() {
    BattleView::hooks.buttonSound = AudioMgr::PlayUIBtnDownSound;
    UIPause::hooks.buttonSound = AudioMgr::PlayUIBtnDownSound;
    UIPause::hooks.menuMusic = AudioMgr::PlayMenuMusic;
    UIJieShuan::hooks.buttonSound = AudioMgr::PlayUIBtnDownSound;
    UIJieShuan::hooks.menuMusic = AudioMgr::PlayMenuMusic;
    UIMsgBox::playPageSound = AudioMgr::PlayUIPageShiftSound;
    DropMgr::hooks.pickupSound = AudioMgr::PlayPickupSound;
    SkillHooks::playSound = AudioMgr::PlaySoundByPath;
    RunHooks::playMusic = AudioMgr::PlayMusicByName;
    // The battle screen's life warning stays; the hurt sound joins it.
    auto hurt = SkillHooks::heroHurt;
    SkillHooks::heroHurt = [hurt] {
        if (hurt) hurt();
        AudioMgr::PlayPlayerBehitSound();
    };
}

void WireGuide() {
    Seam<IGuideProgress>::provide(&g_guideProgress);
    // The battle's walking hint: shown while the tutorial object is up;
    // walking 3 units swaps the tip for the attack tip and drops the sliding
    // hand; leaving the walk then, or the hero's death, hides the object
    // (and with it the overlay of its mark, which counts the step as done).
    BattleHooks::guideActive = [] {
        GameObject* g = GuideHint();
        return g && g->activeInHierarchy();
    };
    BattleHooks::guideWalkDone = [] {
        UIGuide::SetTip(ctt::upAtkTip());
        UIGuide::HideTapMove();
    };
    BattleHooks::hideGuide = [] {
        if (GameObject* g = GuideHint(); g && g->activeSelf()) g->SetActive(false);
    };
}

void WireSettings() {
    Seam<IProfileErase>::provide(&g_profileErase);
    g_handedness = PlayPrefs::changed().Scoped(ApplyHandedness);
    auto show = RunHooks::showBattleView;
    RunHooks::showBattleView = [show](bool on) {
        if (show) show(on);
        if (on) ApplyHandedness();
    };
}

}  // namespace

void WireAudio() {
    WireSounds();
    WireGuide();
    WireSettings();
}

void OpenAudioOutput(bool headless) {
    if (headless) return;
    if (auto out = OpenMixerAudioOut()) AudioOut::Use(std::move(out));
}

void CloseAudioOutput() {
    AudioOut::Use(nullptr);
}

}  // namespace qv
