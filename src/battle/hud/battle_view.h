#pragma once
// BattleView: the battle screen. The hero's experience bar and level, the
// coins of the chapter run, the boss bar, the pause button, the red flash, the revive dialog with
// its countdown, the slow motion, and the per-frame overlays: the marker under the hero's target
// (Main::AtkTargetEff), the arrow toward an off-screen boss and the summon button of the bounty
// ally. Escape and focus loss open the pause panel while a fight runs. Lifetime: one object under
// the battle canvas, reached through `inst` (set when created). The revive dialog passes exactly
// one result per opening; the slow motion runs each callback it was given exactly once. Threading:
// main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/field_visitor.h"
#include "platform/core/signal.h"
#include "platform/ui/back_key.h"

namespace qv {

class RectTransform;

class BattleView : public Component {
  public:
    QV_COMPONENT(BattleView)
    static BattleView* inst;

    using voidcb = std::function<void()>;
    using eventcb_t = std::function<void(int)>;

    // Widgets (set in the template).
    Ref<GameObject> pause, expSlider, bossHpSlider, lvl;
    // The coins gathered in this chapter run (the counter picked-up coins fly to).
    Ref<GameObject> coinCount;
    Ref<GameObject> RelifeGO, RelifeBtnClose, RelifeBtnFreeRelife, RelifeBtnDiamondRelife,
        RelifeTxtDiamondCount, RelifeTxtCD;
    Ref<GameObject> LifeFlushGO, ForGuideBattle, btnJumpSceneViewAni;
    Ref<RectTransform> bossTipArrow;
    // Slider of the summon button (its parent is the button) and the glow
    // shown when the summon is ready (the click target).
    Ref<GameObject> ZhaoHuanSkillCDProgress, ZhaoHuanSkillGlow;
    // The boss arrow hides inside arrowInner and is clamped to arrowOuter
    // (half extents in canvas units about the screen centre).
    Vec2 arrowInner{320, 628}, arrowOuter{360, 640};

    int RelifeTime = 5;
    eventcb_t RelifeEventCB;
    bool bInitLifeFlush_add_ml = false;

    // Revive results and price.
    static constexpr int relife_no = 0, relife_ad = 1, relife_gem = 2;
    static constexpr int kRevivePrice = 30;
    static constexpr int kRelifeSeconds = 5;
    // Ad place of the free revive.
    static constexpr int kAdPlaceRelife = 0;

    BattleView();
    ~BattleView() override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // Slow motion (time scale 0.45 for 1.2 s of game time, kept by the
    // level run), then cb.
    void PlaySlowTimeEff(voidcb cb);
    // The time scale play runs at now: 0.45 during the slow motion, else 1.

    // Revive dialog.
    void ShowRelifeDialog(eventcb_t cb);
    void ResetRelifeTime() { RelifeTime = kRelifeSeconds; }
    bool relifeOpen() const { return bool(RelifeEventCB); }
    // The dialog's buttons (also wired to the widgets).
    void OnRelifeClose();
    void OnRelifeFree();
    void OnRelifeDiamond();

    void LifeFlush(float time);
    bool lifeFlushShown() const;

    // Experience bar and level text from the profile's run values.
    void RefreshExp();
    void SetExpFill(float fill);
    void SetLevelText(int level);
    // The coin counter shows the chapter run's coins.
    void RefreshCoins();
    // Boss bar (the level run shows it on boss levels and follows the
    // boss's hp).
    void ShowBossBar(bool boss);
    void SetBossFill(float fill);
    // The boss the arrow points to (none: the chapter layout's bossGO).
    void SetBoss(GameObject* boss);

    // Leaving the battle: the revive dialog closes without a result.
    void CloseRelifeNoResult();
    // Shows the skip button of the flying intro; its click and a press on
    // its "fse" child call onSkip once.
    void ShowSkipIntro(voidcb onSkip);
    void HideSkipIntro();

    // Opens the pause panel (time scale 0); nothing unless the battle
    // screen is the top screen and the game runs.
    void OpenPause();
    // The battle screen is shown with nothing over it.
    bool OnTop() const;

    // Summon charge 0..1 (kept on the chapter layout, so it starts at 0 with
    // each chapter run), and the summon button's click.
    static float summonCharge();
    static void setSummonCharge(float c);
    void OnSummonClick();
    bool summoning() const { return summoning_; }

    // One frame of the overlays (run by Update; public for tests).
    void UpdateOverlays(float dt);
    // The low-health vignette beats while it is up.
    void PulseLifeFlush();
    // Puts the summon button on the right, or on the left for a left-handed
    // player (the comfort setting); follows every change of the setting.
    void PlaceForHand();

  private:
    Connection hurtListener_, profileListener_, bossBarListener_, bossFillListener_;
    Connection handListener_;
    BackKey::Token backPauses_;
    void Wire();
    void FinishRelife(int result);
    void OnRelifeCD();
    void UpdateTargetMarker();
    void UpdateBossArrow();
    void UpdateSummon(float dt);
    void OnHeroHp();

    bool waitingAd_ = false;
    bool lifeFlushLow_ = false;
    float lifeFlushAlpha_ = -1;  // the vignette's alpha as the screen ships it
    bool summoning_ = false;
    float arrowRot_ = 0;
    int relifeEpoch_ = 0;
    int coinsShown_ = -1;
    Ref<GameObject> boss_;
    Ref<Component> hpHero_;
    uint64_t hpToken_ = 0;
    voidcb onSkip_;
    bool wired_ = false;
};

}  // namespace qv
