/*
 * Shows the talent kinds and plays a roll as a chain of timed steps. OnRoll asks TalentRoll for
 * permission and candidates, PlayRollAni draws the result and resets the counters, and PlayOneAni
 * reschedules itself through hops, landing and blinking. The profile changes only at the landing,
 * through TalentRoll::Land. The steps share anicmpt, which blocks a second roll until the landing,
 * and a timer tag by which a pending step is cancelled. Update moves the light's alpha toward the
 * target set by FadeLight.
 */
#include "progression/talents/ui_inborn.h"

#include <algorithm>
#include <cmath>

#include "persist/profile/level_tables.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "progression/bag/widgets.h"
#include "progression/talents/inborn_sd.h"
#include "progression/talents/talent_roll.h"
#include "shell/main.h"
#include "shell/small_components.h"
#include "shell/sound_out.h"
#include "shell/text/ctt.h"

namespace qv {

UIInborn* UIInborn::inst = nullptr;

namespace {
// Marks the step timers, so that RmvInvoke can drop the pending one.
constexpr int kStepTag = 3;

// A random index below n, which must not be 0. The clamp covers a random value of 1 or rounding
// up: with n = 5, 1.0 gives 5 and becomes 4.
int Pick(size_t n) {
    int i = int(rnd::Value() * float(n));
    return i >= int(n) ? int(n) - 1 : i;
}
}  // namespace

UIInborn::UIInborn() {
    inst = this;
}
UIInborn::~UIInborn() {
    // Another instance may have taken over inst, and its pointer must survive.
    if (inst == this) inst = nullptr;
}

void UIInborn::Fields(FieldVisitor& v) {
    v.Field("remainLvlupPoint", remainLvlupPoint);
    v.Field("lvlupCoin", lvlupCoin);
    v.Field("lvlup", lvlup);
    v.Field("glowLight", glowLight);
    v.Field("tip", tip);
    v.Field("tipTitle", tipTitle);
    v.Field("tipContext", tipContext);
    v.Field("types", types);
    v.Field("hopDelay", hopDelay);
    v.Field("RollSound", RollSound);
    v.Field("blinkDelay", blinkDelay);
}

void UIInborn::Awake() {
    // OnEnable calls Awake as well, so the flag keeps the click handlers from being registered
    // again.
    if (wired_) return;
    wired_ = true;
    wid::OnClick(lvlup.get(), "", [this] { OnRoll(); });
    wid::OnClick(
        tip.get(), "", [this] { wid::Show(tip.get(), "", false); }, wid::Sound::none);
    for (size_t i = 0; i < types.size(); ++i)
        wid::OnClick(types[i].get(), "", [this, i] { ShowTip(int(i)); });
}

UIInborn* UIInborn::Open(GameObject* parent) {
    if (!inst && !MakeScreen(kTemplate, parent, "talent screen", [] { return inst != nullptr; }))
        return nullptr;
    // In a menu page (not the canvas), the screen fits the page.
    if (GameObject* p = inst->gameObject()->parent(); p && !p->GetComponent<UICanvas>())
        wid::FitScreenInto(inst->gameObject(), p);
    inst->gameObject()->SetActive(true);
    return inst;
}

bool UIInborn::CanUpLevel() {
    return TalentRoll::CanUpLevel();
}

void UIInborn::OnEnable() {
    Awake();
    FadeLight(0, 0.5f);
    wid::Show(tip.get(), "", false);
    UpdateUI();
}

// Dropping the timer before the landing means Land never runs for that roll. Setting anicmpt lets
// the next opening roll again.
void UIInborn::OnDisable() {
    if (Main::inst) Main::inst->RmvInvoke(gameObject(), kStepTag);
    anicmpt = true;
}

void UIInborn::UpdateUI() {
    if (!Role::ssd) return;
    // Rolls already made. With 3 made and 5 points granted, the screen shows 2 points left and the
    // price from row 4.
    const int32_t n = Role::ssd->mInbornRollCount;
    wid::Text(lvlupCoin.get(), "", std::to_string(AccountLevelUpSD::safegeti(n + 1, "coin")));
    if (!AccountLevelUpSD::table.empty())
        wid::Text(remainLvlupPoint.get(), "",
                  std::to_string(AccountLevelUpSD::PointsAt(Role::ssd_pd::mAccountLvl) - n));
    for (size_t i = 0; i < types.size() && i < size_t(InbornSD::type_c); ++i) {
        GameObject* w = types[i].get();
        const int lvl = int(Role::ssd->mInbornLvls.get(int(i)));
        const bool learned = lvl > 0;
        wid::Show(w, "icon", learned);
        wid::Show(w, "lvl", learned);
        wid::Show(w, "?", !learned);
        const InbornSD* first = InbornSD::At(int(i), 1);
        wid::Text(w, "n", first ? first->name : std::string());
        if (learned) {
            // Text 11 follows a level that has a next row in the table, text 10 the last one. The
            // account level the next row needs plays no part here.
            const bool grows = lvl <= 9 && InbornSD::At(int(i), lvl + 1);
            wid::Text(w, "lvl", std::to_string(lvl) + ctt::cstr(grows ? 11 : 10));
        }
    }
}

void UIInborn::ShowTip(int kind) {
    GameObject* t = tip.get();
    if (!t || !Role::ssd || kind < 0 || kind >= InbornSD::type_c) return;
    const int lvl = int(Role::ssd->mInbornLvls.get(kind));
    const InbornSD* r = lvl > 0 ? InbornSD::At(kind, lvl) : nullptr;
    wid::Text(tipTitle.get(), "", r ? r->name : "?");
    wid::Text(tipContext.get(), "", r ? r->desc : "?");
    // Under the kind's widget, kept inside the screen.
    auto* rt = t->GetComponent<RectTransform>();
    GameObject* w = size_t(kind) < types.size() ? types[size_t(kind)].get() : nullptr;
    auto* wr = w ? w->GetComponent<RectTransform>() : nullptr;
    if (rt && wr) {
        // Centres the tip below the widget by adding half of both heights, then shifts it sideways
        // to stay within -540..540. A tip 400 wide under a widget at x = -450 would reach -650, so
        // it moves to x = -340.
        Vec2 p = wr->anchoredPosition - Vec2(0, wr->sizeDelta.y * 0.5f + rt->sizeDelta.y * 0.5f);
        const float half = rt->sizeDelta.x * 0.5f, edge = 540.f;
        if (p.x - half < -edge) p.x = -edge + half;
        if (p.x + half > edge) p.x = edge - half;
        rt->anchoredPosition = p;
    }
    wid::Show(t, "", true);
}

void UIInborn::OnRoll() {
    wid::Show(tip.get(), "", false);
    // A click during the hops is ignored. After the landing anicmpt is true again, so a click
    // while the light blinks starts a new roll.
    if (!anicmpt || !Role::ssd) return;
    NeedCoin = TalentRoll::NeedCoin();
    switch (TalentRoll::Checked()) {
        case TalentRoll::Check::coins:
            Role::ErrorTip(ctt::cstr(0));
            return;
        case TalentRoll::Check::noRow:
            FadeLight(0, 0.5f);
            return;
        case TalentRoll::Check::points:
            FadeLight(0, 0.5f);
            Role::ErrorTip(ctt::cstr(9));
            return;
        case TalentRoll::Check::ok:
            break;
    }
    FadeLight(0, 0.5f);
    // The list can be empty even when the checks pass; PlayRollAni then returns and nothing is
    // spent.
    PlayRollAni(TalentRoll::Candidates());
}

void UIInborn::PlayRollAni(std::vector<const InbornSD*> candidates) {
    if (candidates.empty()) return;
    anicmpt = false;
    randomC = 0;
    ditAniC = 0;
    // The result is fixed here, before the first hop; the hops are drawn separately and do not
    // affect it. It must be taken before the list is moved into forRandom.
    rolled = candidates[size_t(Pick(candidates.size()))];
    forRandom = std::move(candidates);
    rmved = nullptr;
    wid::Show(glowLight.get(), "", true);
    LightAlpha(0);
    FadeLight(1, 0.5f);
    // The last landing may still be blinking. Without this its timer would run beside the new
    // chain and advance the same counters.
    if (Main::inst) Main::inst->RmvInvoke(gameObject(), kStepTag);
    PlayOneAni();
}

void UIInborn::PlayOneAni() {
    if (!rolled) return;
    if (SoundOut* out = Seam<SoundOut>::get()) out->PlayEffect(RollSound);
    // The timer holds a Ref and tests it when it fires, rather than relying on a raw this.
    Ref<UIInborn> self(this);
    auto next = [&](float t) {
        if (Main::inst)
            Main::inst->AddInvoke(
                gameObject(),
                [self] {
                    if (UIInborn* s = self.get()) s->PlayOneAni();
                },
                t, kStepTag);
    };
    // Three or more candidates give nine hops, 1.8 seconds at the default delay. Two give one hop,
    // because the pool then holds a single row, and one candidate lands at once.
    if (randomC < 9 && forRandom.size() > 1) {
        const InbornSD* pick = forRandom[size_t(Pick(forRandom.size()))];
        // The row just visited sits out one draw. From A, B, C, hopping to B leaves A, C; hopping
        // next to A brings B back and leaves C, B. The pick is made before B returns, so B cannot
        // be drawn twice running.
        if (rmved) forRandom.push_back(rmved);
        std::erase(forRandom, pick);
        rmved = pick;
        MoveLight(pick->type - 1);
        ++randomC;
        next(hopDelay);
        return;
    }
    MoveLight(rolled->type - 1);
    // Only the first step after the hops lands the roll; later steps find ditAniC above 0 and just
    // blink.
    if (ditAniC == 0) {
        TalentRoll::Land(*rolled);
        FadeLight(1, 0.5f);
        UpdateUI();
        anicmpt = true;
    }
    // Even counts fade the light in and odd ones out: 0 to full, 1 to dark, 2 to full.
    FadeLight(ditAniC % 2 == 1 ? 0.f : 1.f, 0.6f);
    ++ditAniC;
    next(blinkDelay);
}

void UIInborn::MoveLight(int kind) {
    lightOn = kind;
    GameObject* l = glowLight.get();
    GameObject* w = size_t(kind) < types.size() ? types[size_t(kind)].get() : nullptr;
    auto* lr = l ? l->GetComponent<RectTransform>() : nullptr;
    auto* wr = w ? w->GetComponent<RectTransform>() : nullptr;
    if (lr && wr) lr->anchoredPosition = wr->anchoredPosition;
}

void UIInborn::FadeLight(float to, float seconds) {
    fadeTo_ = to;
    GameObject* l = glowLight.get();
    auto* i = l ? l->GetComponent<Image>() : nullptr;
    // Alpha per second: going from 0.5 to 0 in 0.5 seconds gives a speed of 1. With no distance or
    // no time the speed is 0 and the alpha is set at once.
    fadeSpeed_ = seconds > 0 && i ? std::abs(to - i->color.a) / seconds : 0.f;
    if (fadeSpeed_ <= 0) LightAlpha(to);
}

void UIInborn::Update() {
    GameObject* l = glowLight.get();
    auto* i = l ? l->GetComponent<Image>() : nullptr;
    if (!i || fadeSpeed_ <= 0) return;
    // Real time: the fade runs while the game is paused.
    const float step = fadeSpeed_ * Engine::Get().clock().unscaledDeltaTime();
    const float a = i->color.a;
    // min and max stop the step exactly at fadeTo_, which is what makes the equality test below
    // reliable.
    LightAlpha(a < fadeTo_ ? std::min(fadeTo_, a + step) : std::max(fadeTo_, a - step));
    if (i->color.a == fadeTo_) fadeSpeed_ = 0;
}

void UIInborn::LightAlpha(float a) {
    if (GameObject* l = glowLight.get())
        if (auto* i = l->GetComponent<Image>()) i->color.a = a;
}

}  // namespace qv
