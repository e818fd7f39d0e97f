/*
 * Runs the battle screen: it mirrors coins, experience, boss health and hero health into widgets
 * and handles the revive dialog, the skip-intro button and the ally summon. Awake wires the clicks
 * and signal listeners, OnEnable adds the back key and the health callback, and Update refreshes
 * what is polled each frame. Dialog results leave through a stored callback that is moved out
 * before it is called. Answers that arrive later go through a Ref, and the ad's answer also
 * through an epoch. The summon charge is kept in LvlsConfig, not here.
 */
#include "battle/hud/battle_view.h"

#include <cmath>

#include "battle/hud/ally_summons.h"
#include "battle/hud/hud_math.h"
#include "battle/hud/summon.h"
#include "battle/perks/ad_offer_look.h"
#include "battle/perks/battle_ads.h"
#include "battle/perks/ui_skill_sel.h"
#include "battle/run/battle_run.h"
#include "battle/run/lvls_config.h"
#include "battle/settle/ui_jie_shuan.h"
#include "battle/settle/ui_pause.h"
#include "combat/actor/actor.h"
#include "persist/profile/level_tables.h"
#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/render_components.h"
#include "platform/core/screen.h"
#include "platform/ui/back_key.h"
#include "platform/ui/camera_math.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "shell/main.h"
#include "shell/play_prefs.h"
#include "shell/sound_out.h"
#include "shell/text/text_widget.h"
#include "skills/skill.h"
#include "skills/skill_list.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_msg_box.h"

namespace qv {

namespace {
// Tags of the delayed calls, kept distinct so that cancelling the revive countdown leaves a
// pending flash switch-off alone.
constexpr int kTagRelife = 5301, kTagFlush = 5302;
constexpr float kLowLife = 0.33f;

void Show(const Ref<GameObject>& r, bool on) {
    if (GameObject* g = r.get(); g && g->activeSelf() != on) g->SetActive(on);
}

void OnClick(const Ref<GameObject>& r, std::function<void()> fn) {
    if (GameObject* g = r.get())
        if (auto* b = g->GetComponent<Button>()) b->SetOnClick(std::move(fn));
}

void Sound() {
    sound::Button();
}
}  // namespace

BattleView* BattleView::inst = nullptr;

BattleView::BattleView() {
    inst = this;
}

BattleView::~BattleView() {
    // A newer screen may have taken over inst in its constructor, so it is cleared only while it
    // still points here.
    if (inst == this) inst = nullptr;
}

void BattleView::Fields(FieldVisitor& v) {
    v.Field("pause", pause);
    v.Field("expSlider", expSlider);
    v.Field("bossHpSlider", bossHpSlider);
    v.Field("lvl", lvl);
    v.Field("coinCount", coinCount);
    v.Field("RelifeGO", RelifeGO);
    v.Field("RelifeBtnClose", RelifeBtnClose);
    v.Field("RelifeBtnFreeRelife", RelifeBtnFreeRelife);
    v.Field("RelifeBtnDiamondRelife", RelifeBtnDiamondRelife);
    v.Field("RelifeTxtDiamondCount", RelifeTxtDiamondCount);
    v.Field("RelifeTxtCD", RelifeTxtCD);
    v.Field("LifeFlushGO", LifeFlushGO);
    v.Field("ForGuideBattle", ForGuideBattle);
    v.Field("btnJumpSceneViewAni", btnJumpSceneViewAni);
    v.Field("bossTipArrow", bossTipArrow);
    v.Field("ZhaoHuanSkillCDProgress", ZhaoHuanSkillCDProgress);
    v.Field("ZhaoHuanSkillGlow", ZhaoHuanSkillGlow);
    v.Field("arrowInner", arrowInner);
    v.Field("arrowOuter", arrowOuter);
}

void BattleView::Wire() {
    if (wired_) return;
    wired_ = true;
    OnClick(pause, [this] {
        Sound();
        OpenPause();
    });
    OnClick(RelifeBtnClose, [this] { OnRelifeClose(); });
    OnClick(RelifeBtnFreeRelife, [this] { OnRelifeFree(); });
    OnClick(RelifeBtnDiamondRelife, [this] { OnRelifeDiamond(); });
    OnClick(ZhaoHuanSkillGlow, [this] { OnSummonClick(); });
}

void BattleView::Awake() {
    Wire();
    // Every hit on the hero flashes the screen; the experience bar follows
    // the run's experience. Both listeners go with the screen.
    hurtListener_ = Actor::heroHurt.Scoped([this] { LifeFlush(1.1f); });
    profileListener_ = Role::changed.Scoped([this](Role::Shown what) {
        if (what == Role::Shown::HeroExp) RefreshExp();
    });
    // Boss levels show the boss bar in place of the experience bar.
    bossBarListener_ = LvlsConfig::bossBarShown.Scoped([this](bool boss) {
        Show(expSlider, !boss);
        Show(bossHpSlider, boss);
    });
    bossFillListener_ = LvlsConfig::bossFill.Scoped([this](float f) { SetBossFill(f); });
    // The summon button sits on the side of the player's free thumb.
    handListener_ = PlayPrefs::changed().Scoped([this] { PlaceForHand(); });
    PlaceForHand();
    Show(RelifeGO, false);
    Show(LifeFlushGO, false);
}

void BattleView::PlaceForHand() {
    GameObject* glow = ZhaoHuanSkillGlow.get();
    GameObject* button = glow ? glow->parent() : nullptr;
    auto* rt = button ? button->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    // Taking the absolute value first makes repeated calls harmless: a button at 300 goes to -300
    // for a left-handed player, stays there on a second call, and returns to 300 when the setting
    // changes back.
    const float x = std::fabs(rt->anchoredPosition.x);
    rt->anchoredPosition.x = PlayPrefs::LeftHanded() ? -x : x;
}

void BattleView::OnEnable() {
    // The back key pauses the fight when no dialog over it takes the press
    // (the pause panel's Continue does, and resumes).
    backPauses_ = BackKey::AddFallback([] {
        BattleView* v = BattleView::inst;
        if (!v || !v->gameObject()->activeInHierarchy() || UIPause::IsShown()) return false;
        v->OpenPause();
        return true;
    });
    // A dialog still open from before was never answered: it counts as
    // refused, so its owner still gets exactly one result.
    if (RelifeEventCB) FinishRelife(relife_no);
    Show(RelifeGO, false);
    Actor* h = Actor::Hero();
    // The flag keeps a re-enabled screen from adding a second health callback. When there is no
    // hero yet it stays false, and the next enable tries again.
    if (!bInitLifeFlush_add_ml && h) {
        bInitLifeFlush_add_ml = true;
        hpHero_ = h;
        Ref<BattleView> self(this);
        hpToken_ = h->mCurAttri
                       .add_ml(AAttri::hp,
                               [self](float) {
                                   if (BattleView* v = self.get()) v->OnHeroHp();
                               })
                       .id;
    }
}

void BattleView::OnDisable() {
    backPauses_.reset();
    Show(btnJumpSceneViewAni, false);
    // The skip callback is dropped without being called: hiding the screen does not count as
    // skipping the intro.
    onSkip_ = nullptr;
    // Routines end with the screen: a summon cut short leaves the charge.
    summoning_ = false;
}

void BattleView::OnDestroy() {
    // The hero can be gone before the screen, so it is looked up again through hpHero_; a token of
    // 0 means no callback was ever attached.
    if (auto* h = dynamic_cast<Actor*>(hpHero_.get()); h && hpToken_) {
        AAttri::MlToken t;
        t.id = hpToken_;
        h->mCurAttri.rmv_ml(AAttri::hp, t);
    }
    hpToken_ = 0;
}

void BattleView::Update() {
    UpdateOverlays(Engine::Get().clock().deltaTime());
    RefreshCoins();
    PulseLifeFlush();
}

void BattleView::PulseLifeFlush() {
    GameObject* g = LifeFlushGO.get();
    auto* img = g && g->activeSelf() ? g->GetComponent<Image>() : nullptr;
    if (!img) return;
    // The image's own alpha is captured once, while lifeFlushAlpha_ is still negative. Scaling the
    // current alpha instead would multiply the factor in again each frame and fade the flash away.
    if (lifeFlushAlpha_ < 0) lifeFlushAlpha_ = img->color.a;
    // About one beat a second, on real time so it keeps beating in a pause.
    const double t = Engine::Get().clock().realtimeSinceStartup();
    // The factor swings between 0.4 and 1.0, so a base alpha of 0.5 moves between 0.2 and 0.5.
    img->color.a = lifeFlushAlpha_ * float(0.7 + 0.3 * std::sin(t * 6.2831853 * 1.1));
}

void BattleView::RefreshCoins() {
    const int coins = BattleRun::chapter_total_coin;
    // The text is rebuilt only when the total changes. While the label is missing coinsShown_
    // stays as it was, so the total is still written once the label is there.
    if (coins == coinsShown_ || !coinCount.get()) return;
    coinsShown_ = coins;
    textwidget::Set(coinCount.get(), std::to_string(coins));
}

void BattleView::OnApplicationPause(bool paused) {
    // Losing the foreground pauses only a running fight; OpenPause then applies its own checks.
    if (paused && LvlsConfig::inst && LvlsConfig::fireing) OpenPause();
}

// ---- slow motion and pause ----

void BattleView::PlaySlowTimeEff(voidcb cb) {
    BattleRun::SlowMotion(std::move(cb));
}

bool BattleView::OnTop() const {
    if (!gameObject()->activeInHierarchy()) return false;
    // Anything over the battle screen (the settlement, the perk choice, the
    // revive dialog, a message box, the pause panel itself) takes the press.
    return !UIJieShuan::IsShown() && !UIPause::IsShown() && !UISkillSel::IsOpen() &&
           !relifeOpen() && !(UIMsgBox::inst && UIMsgBox::inst->gameObject()->activeInHierarchy());
}

void BattleView::OpenPause() {
    if (!OnTop()) return;
    if (Engine::Get().clock().timeScale() <= 0) return;  // already frozen
    UIPause::Open();
}

// ---- revive dialog ----

void BattleView::ShowRelifeDialog(eventcb_t cb) {
    // A dialog still waiting is answered as refused before its callback is replaced, so the
    // earlier caller is not left without a result.
    if (RelifeEventCB) FinishRelife(relife_no);
    ++relifeEpoch_;
    waitingAd_ = false;
    RelifeTime = kRelifeSeconds;
    textwidget::Set(RelifeTxtCD.get(), std::to_string(RelifeTime));
    AdOfferLook::Refresh(RelifeBtnFreeRelife.get());
    Show(RelifeGO, true);
    RelifeEventCB = std::move(cb);
    CancelInvoke(kTagRelife);
    Invoke([this] { OnRelifeCD(); }, 1.f, kTagRelife);
}

// One tick of the countdown, which schedules the next itself. From a count of 3 it shows 2, 1 and
// 0 after one, two and three seconds, and reaching 0 ends the dialog as refused. A tick that finds
// the dialog closed or an ad under way does nothing and schedules no successor.
void BattleView::OnRelifeCD() {
    if (!RelifeEventCB || waitingAd_) return;
    RelifeTime -= 1;
    textwidget::Set(RelifeTxtCD.get(), std::to_string(RelifeTime));
    if (RelifeTime > 0)
        Invoke([this] { OnRelifeCD(); }, 1.f, kTagRelife);
    else
        FinishRelife(relife_no);
}

// Closes the dialog and delivers the result; the timeout, Give Up, the ad and the diamond revive
// all end here.
void BattleView::FinishRelife(int result) {
    CancelInvoke(kTagRelife);
    ++relifeEpoch_;
    waitingAd_ = false;
    Show(RelifeGO, false);
    ResetRelifeTime();
    // The member is emptied before the call because the callback may open the dialog again. Left
    // in place, the old callback would be answered a second time by ShowRelifeDialog, and clearing
    // it afterwards would wipe out the new one.
    eventcb_t cb = std::move(RelifeEventCB);
    RelifeEventCB = nullptr;
    if (cb) cb(result);
}

// Same clean-up as FinishRelife, but the callback is dropped uncalled. Raising the epoch also
// makes an ad answer still on its way count as stale.
void BattleView::CloseRelifeNoResult() {
    CancelInvoke(kTagRelife);
    ++relifeEpoch_;
    waitingAd_ = false;
    Show(RelifeGO, false);
    ResetRelifeTime();
    RelifeEventCB = nullptr;
}

void BattleView::OnRelifeClose() {
    if (!RelifeEventCB || waitingAd_) return;
    Sound();
    FinishRelife(relife_no);
}

void BattleView::OnRelifeFree() {
    if (!RelifeEventCB || waitingAd_) return;
    Sound();
    // No ad service: the reason is shown and the dialog goes on as it was.
    if (!adoffer::Available()) return;
    // The countdown stands still during the ad, so the dialog cannot time out under it. waitingAd_
    // also blocks the three buttons until the answer comes.
    CancelInvoke(kTagRelife);
    waitingAd_ = true;
    // Opening, finishing and closing the dialog each raise relifeEpoch_, so a copy taken now tells
    // this dialog apart from a later one on the same screen.
    const int epoch = relifeEpoch_;
    Ref<BattleView> self(this);
    BattleAds::Look(
        [self, epoch] {
            BattleView* v = self.get();
            // A dialog closed meanwhile (the run ended) takes no late answer.
            if (!v || v->relifeEpoch_ != epoch || !v->waitingAd_) return;
            if (BattleAds::ChkResult() == 0) {
                v->FinishRelife(relife_ad);
                return;
            }
            // Refused or failed (the controller has shown why): the dialog
            // stays with its countdown, the diamond revive and Give Up.
            v->waitingAd_ = false;
            // Cancelling first keeps a single chain of ticks. RelifeTime was not touched during
            // the ad, so the count goes on from where it stopped, with a full second before the
            // next tick.
            v->CancelInvoke(kTagRelife);
            v->Invoke([v] { v->OnRelifeCD(); }, 1.f, kTagRelife);
        },
        AdWhere::lvl_relife);
}

void BattleView::OnRelifeDiamond() {
    if (!RelifeEventCB || waitingAd_) return;
    Sound();
    // The price is charged before the result is delivered. When the charge fails the dialog stays
    // open and its countdown keeps running, so the player can still choose another way.
    if (!Role::ssd || !Role::ssd->ChargeDiamond(kRevivePrice)) {
        UIErrorTip::onErrTip(UIErrorTip::kNoDiamonds);
        return;
    }
    FinishRelife(relife_gem);
}

// ---- flash, bars, texts ----

bool BattleView::lifeFlushShown() const {
    GameObject* g = LifeFlushGO.get();
    return g && g->activeSelf();
}

// A positive time hides the flash after that many seconds; zero or less leaves it on until
// something else hides it. A call during a flash returns at once, so further hits do not prolong
// it.
void BattleView::LifeFlush(float time) {
    GameObject* g = LifeFlushGO.get();
    if (!g || g->activeSelf()) return;
    if (time > 0) {
        CancelInvoke(kTagFlush);
        Invoke([this] { Show(LifeFlushGO, false); }, time, kTagFlush);
    }
    g->SetActive(true);
}

void BattleView::OnHeroHp() {
    Actor* h = dynamic_cast<Actor*>(hpHero_.get());
    if (!h) return;
    const float mx = h->mCurAttri.getv(AAttri::hpmax);
    const float hp = h->mCurAttri.getv(AAttri::hp);
    // The maximum is checked first to avoid dividing by 0. With a maximum of 300, 90 health is
    // 0.30 and turns the flash on, while 120 is 0.40 and ends it.
    if (mx > 0 && hp / mx < kLowLife) {
        LifeFlush(-1);
        lifeFlushLow_ = true;
    } else if (lifeFlushLow_) {
        // Only a flash marked as low health is ended here; one from an ordinary hit is left to its
        // own timer.
        lifeFlushLow_ = false;
        Show(LifeFlushGO, false);
    }
}

void BattleView::SetExpFill(float fill) {
    if (GameObject* g = expSlider.get())
        if (auto* img = g->GetComponent<Image>()) img->fillAmount = hud::ClampFill(fill);
}

void BattleView::RefreshExp() {
    int32_t level = 1;
    // One lookup supplies both the threshold for the bar and the level for the text, so the two
    // agree.
    const int32_t threshold = LevelUpSD::GetAndCalcLvlUpExp(Role::CurExp(), level);
    SetExpFill(hud::ExpFill(float(Role::CurExp()), float(threshold)));
    SetLevelText(level);
}

void BattleView::SetLevelText(int level) {
    textwidget::Set(lvl.get(), "LV." + std::to_string(level));
}

void BattleView::ShowBossBar(bool boss) {
    Show(expSlider, !boss);
    Show(bossHpSlider, boss);
}

void BattleView::SetBossFill(float fill) {
    if (GameObject* g = bossHpSlider.get())
        if (auto* img = g->GetComponent<Image>()) img->fillAmount = hud::ClampFill(fill);
}

void BattleView::SetBoss(GameObject* boss) {
    boss_ = boss;
}

void BattleView::ShowSkipIntro(voidcb onSkip) {
    GameObject* b = btnJumpSceneViewAni.get();
    if (!b) return;
    onSkip_ = std::move(onSkip);
    // Shared by the click and the press on the child. The callback is moved out and cleared first,
    // so when one tap triggers both, the second finds it empty and the intro is skipped once.
    auto fire = [this] {
        voidcb cb = std::move(onSkip_);
        onSkip_ = nullptr;
        Show(btnJumpSceneViewAni, false);
        if (cb) cb();
    };
    if (auto* btn = b->GetComponent<Button>()) btn->SetOnClick(fire);
    if (GameObject* fse = b->Find("fse")) {
        auto* pl = fse->GetComponent<PointerListener>();
        // An existing listener is reused, so showing the button again replaces the handler instead
        // of adding another component.
        if (!pl) pl = fse->AddComponent<PointerListener>();
        pl->onDown = [fire](const PointerData&) { fire(); };
    }
    b->SetActive(true);
}

void BattleView::HideSkipIntro() {
    onSkip_ = nullptr;
    Show(btnJumpSceneViewAni, false);
}

// ---- overlays ----

float BattleView::summonCharge() {
    // Without a level the charge reads as 0, and setSummonCharge likewise drops the write, so
    // callers need no check of their own.
    return LvlsConfig::inst ? LvlsConfig::inst->ZhaoHuanSkillCDProgress : 0.f;
}

void BattleView::setSummonCharge(float c) {
    if (LvlsConfig::inst) LvlsConfig::inst->ZhaoHuanSkillCDProgress = c;
}

void BattleView::UpdateOverlays(float dt) {
    // The overlays all depend on the hero; without one they keep their last state.
    if (!Actor::Hero()) return;
    UpdateTargetMarker();
    UpdateBossArrow();
    UpdateSummon(dt);
}

void BattleView::UpdateTargetMarker() {
    GameObject* mark = Main::inst ? Main::inst->AtkTargetEff.get() : nullptr;
    if (!mark) return;
    Actor* t = nullptr;
    if (SkillList* sl = SkillList::Of(Actor::Hero()))
        if (Skill* s = sl->GetDefSkill()) t = s->ForceActor.get();
    // The target can die while the skill still refers to it, so both the actor and its object are
    // checked before the position is read.
    if (!t || t->destroyed || t->gameObject()->destroyed()) {
        if (mark->activeSelf()) mark->SetActive(false);
        return;
    }
    if (!mark->activeSelf()) mark->SetActive(true);
    mark->transform().setPosition(t->transform().position());
}

void BattleView::UpdateBossArrow() {
    RectTransform* arrow = bossTipArrow.get();
    if (!arrow) return;
    GameObject* boss = boss_.get();
    // A boss given through SetBoss takes precedence; the level's own boss is used only when that
    // one is unset or gone.
    if (!boss && LvlsConfig::inst) boss = LvlsConfig::inst->bossGO.get();
    Camera* cam = LvlsConfig::inst ? LvlsConfig::inst->mSceneCam.get() : nullptr;
    if (!cam) cam = Camera::main();
    RectTransform* parent = arrow->parentRect();
    Vec2 screenPt(0), p(0);
    bool place = boss && !boss->destroyed() && boss->activeInHierarchy() && cam && parent;
    if (place) {
        const CameraView view =
            MakeCameraView(*cam, float(screen::Width()), float(screen::Height()));
        // The order matters: screenPt is filled by the first call and read by the second. If
        // either fails there is no usable point, and the arrow is hidden.
        place = WorldToScreen(view, boss->transform().position(), screenPt) &&
                parent->ScreenToLocal(screenPt, p);
    }
    if (!place) {
        Show(Ref<GameObject>(arrow->gameObject()), false);
        return;
    }
    const hud::BossArrow a = hud::PlaceBossArrow(p, arrowRot_, arrowInner, arrowOuter);
    Show(Ref<GameObject>(arrow->gameObject()), a.visible);
    if (!a.visible) return;
    // The angle is kept for the next frame, where PlaceBossArrow receives it as input. A hidden
    // arrow leaves the last shown angle in place.
    arrowRot_ = a.rotDeg;
    arrow->anchoredPosition = a.pos;
    arrow->transform().setLocalEulerAngles(Vec3(0, 0, a.rotDeg));
}

void BattleView::UpdateSummon(float dt) {
    GameObject* prog = ZhaoHuanSkillCDProgress.get();
    if (!prog) return;
    // The whole button is switched, not just its progress bar; a bar without a parent stands in
    // for the button itself.
    GameObject* button = prog->parent() ? prog->parent() : prog;
    const uint32_t ally = Role::LvlProgress ? Role::LvlProgress->wanted.AtkHelpBossId : 0;
    if (ally == 0 || !LvlsConfig::inst) {
        if (button->activeSelf()) button->SetActive(false);
        return;
    }
    if (!button->activeSelf()) button->SetActive(true);
    auto* slider = prog->GetComponent<Slider>();
    const Main* m = Main::inst;
    float c = summonCharge();
    if (c < 1) {
        c = hud::ChargeStep(c, dt, m ? m->ZhaoHuanSkillCDSpeed : 0.2f);
        setSummonCharge(c);
        if (slider) slider->SetValue(c, false);
        Show(ZhaoHuanSkillGlow, false);
    } else {
        if (slider) slider->SetValue(1, false);
        // The charge stays full until a summon succeeds, so without this check the glow would come
        // back while the summon is still under way.
        if (!summoning_) Show(ZhaoHuanSkillGlow, true);
    }
}

void BattleView::OnSummonClick() {
    // One summon per full charge: a second tap while the first is under way
    // (or before the charge is back) does nothing.
    if (summoning_ || summonCharge() < 1 || !Actor::Hero()) return;
    const uint32_t ally = Role::LvlProgress ? Role::LvlProgress->wanted.AtkHelpBossId : 0;
    if (ally == 0) return;
    AllySummons* allies = Seam<AllySummons>::get();
    const auto id = allies ? allies->AllyMonster(int(ally), Role::CurMode)
                           : summon::AllyMonsterId(int(ally), Role::CurMode);
    if (!id) return;
    // Set before the routine starts, so that a result reported at once still finds the flag to
    // clear.
    summoning_ = true;
    Show(ZhaoHuanSkillGlow, false);
    Ref<BattleView> self(this);
    StartRoutine(summon::Summon(*id, [self](bool ok) {
        BattleView* v = self.get();
        if (!v) return;
        v->summoning_ = false;
        // Only a successful summon spends the charge. After a failure it stays full, and
        // UpdateSummon lights the glow again so the player can retry.
        if (ok) setSummonCharge(0);
    }));
}

}  // namespace qv
