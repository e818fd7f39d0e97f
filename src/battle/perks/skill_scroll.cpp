/*
 * Runs the perk strip from roll to take. OnEnable wires the presses and calls Setup, which takes
 * one perk out of the shared library; Update feeds real time to Step until Finish shows the
 * result. From there OnClickSkill consumes the perk, directly or after OnClickAd's video, while
 * OnDisable returns one that was not taken. `rolled` holds the perk in between, so it must be
 * emptied exactly when the perk is taken or given back.
 */
#include "battle/perks/skill_scroll.h"

#include <algorithm>
#include <cmath>

#include "battle/perks/ad_offer_look.h"
#include "battle/perks/battle_ads.h"
#include "battle/perks/ui_skill_sel.h"
#include "combat/actor/actor.h"
#include "persist/profile/role.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/ui/rect_transform.h"
#include "services/analytics/data_report.h"
#include "shell/text/text_widget.h"
#include "ui/notices/notice_widgets.h"

namespace qv {

namespace {
// Tries the click handler first and falls back to a press handler; fn is copied into the first
// call because the second may still need it.
void OnTap(GameObject* go, std::function<void()> fn) {
    if (!noticew::SetClick(go, fn)) noticew::SetOnPress(go, std::move(fn));
}
}  // namespace

void SkillScroll::Fields(FieldVisitor& v) {
    v.Field("skillName", skillName);
    v.Field("skillDesc", skillDesc);
    v.Field("bg", bg);
    v.Field("ad", ad);
}

Vec3 SkillScroll::LocalPosOf(GameObject* go) {
    if (!go) return Vec3(0);
    if (auto* rt = go->GetComponent<RectTransform>())
        return Vec3(rt->anchoredPosition.x, rt->anchoredPosition.y,
                    go->transform().localPosition().z);
    return go->transform().localPosition();
}

Vec3 SkillScroll::LocalPos() const {
    return LocalPosOf(gameObject());
}

// With a RectTransform only x and y are written, so p.z is dropped; LocalPosOf reads the same
// anchored position back.
void SkillScroll::SetLocalPos(const Vec3& p) {
    if (auto* rt = GetComponent<RectTransform>()) {
        rt->anchoredPosition = Vec2(p.x, p.y);
        return;
    }
    transform().setLocalPosition(p);
}

void SkillScroll::OnEnable() {
    // The resting place is read once. On a later enable the strip still stands where its last spin
    // stopped, and reading it again would shift every following spin.
    if (!originSet_) {
        OriginPos = LocalPos();
        originSet_ = true;
    }
    Ref<SkillScroll> self(this);
    OnTap(bg.get(), [self] {
        if (SkillScroll* s = self.get()) s->OnClickSkill(0);
    });
    OnTap(noticew::Child(ad.get(), "c"), [self] {
        if (SkillScroll* s = self.get()) s->OnClickAd();
    });
    Setup();
}

void SkillScroll::Setup() {
    textwidget::Set(skillName.get(), "");
    textwidget::Set(skillDesc.get(), "");
    rolled.reset();
    cmptAni = false;
    cycleCount = 0;
    t = 0;
    emptyClose_ = false;
    noticew::SetActive(ad.get(), false);
    noticew::SetActive(bg.get(), false);
    SetLocalPos(OriginPos);
    target.reset();
    end.reset();

    const auto& kids = gameObject()->children();
    const int n = int(kids.size());
    auto& lib = UISkillSel::SkillLib;
    if (n == 0 || lib.empty()) {
        // Nothing to offer: the panel closes on the next frame rather than
        // leaving game time stopped.
        emptyClose_ = true;
        return;
    }
    // The stop child is chosen before any perk, so the perk picked at that index is the one the
    // player gets and the others are just icons passing by.
    const int stop = rnd::RangeInt(0, n);
    target = kids[std::size_t(stop)];
    end = kids.back();
    for (int i = 0; i < n && !lib.empty(); ++i) {
        SkillRPPtr e = skilllib::Pick(lib);
        const SkillSD& sd = *e->sd;
        if (i == stop) {
            targetSkillName = sd.name;
            targetSkillDesc = sd.desc;
            GameObject* box = ad.get();
            noticew::SetSprite(noticew::Child(box, "c/s"), sd.icon);
            textwidget::Set(noticew::Child(box, "c/desc"), sd.dad.empty() ? sd.desc : sd.dad);
            textwidget::Set(noticew::Child(box, "c/sn"), sd.name);
            // Only the stop child's perk leaves the library; the others stay in, so icons can
            // repeat. If this was the last entry the loop ends here and the remaining children
            // keep the sprites they had.
            skilllib::Remove(lib, e);
            rolled = e;
        }
        noticew::SetSprite(kids[std::size_t(i)], sd.icon);
    }
}

void SkillScroll::Update() {
    Step(Engine::Get().clock().unscaledDeltaTime());
}

// Moves the strip opposite to the child's offset, which brings the child into view. With the
// origin at y 0 and a child at -300, t = 0.5 gives y = -150 and puts the strip at +150.
void SkillScroll::BlendToward(GameObject* child) {
    const float k = std::min(t, 1.f);
    const float y = OriginPos.y + (LocalPosOf(child).y - OriginPos.y) * k;
    Vec3 p = LocalPos();
    p.y = -y;
    SetLocalPos(p);
}

void SkillScroll::Step(float realDt) {
    if (emptyClose_) {
        emptyClose_ = false;
        UISkillSel::Hide();
        return;
    }
    if (!target) return;
    t += realDt * scrollSpeed;
    // Counts 0 to 3 pass this test, which makes four runs to the last child. Each starts again
    // from the origin because t goes back to 0, and the fifth run heads for the stop child.
    if (cycleCount <= scrollCount) {
        BlendToward(end.get());
        if (t >= 1) {
            t = 0;
            ++cycleCount;
        }
        return;
    }
    BlendToward(target.get());
    if (t >= 1) Finish();
}

void SkillScroll::Finish() {
    // An empty target makes Step return at once, so the strip rests where it stopped; cmptAni then
    // lets the presses through.
    target.reset();
    cmptAni = true;
    textwidget::Set(skillName.get(), targetSkillName);
    textwidget::Set(skillDesc.get(), targetSkillDesc);
    noticew::SetActive(bg.get(), true);
    const bool paired = rolled && !rolled->sd->ads.empty();
    if (paired) {
        AdOfferLook::Refresh(noticew::Child(ad.get(), "c"));
        noticew::SetActive(ad.get(), true);
    }
    // The Claim tile stands beside the ad tile, mirrored, or alone in the middle.
    auto* claim = bg ? bg->GetComponent<RectTransform>() : nullptr;
    auto* offer = ad ? ad->GetComponent<RectTransform>() : nullptr;
    // An offer at x = 180 puts the claim at -180; without an ad variant the claim goes to 0.
    if (claim && offer)
        claim->anchoredPosition.x = paired ? -std::fabs(offer->anchoredPosition.x) : 0.f;
}

void SkillScroll::OnClickSkill(int whichAM) {
    Actor* hero = Actor::Hero();
    if (!rolled || !cmptAni || !hero) return;
    // Emptied before the panel closes, so that OnDisable finds nothing to give back and the
    // library does not regain a perk that was taken. With no hero the check above leaves the perk
    // in place.
    SkillRPPtr e = std::move(rolled);
    rolled.reset();
    e->sd->attach(*hero, whichAM);
    // A count of 3 becomes 2 and the perk can be rolled again; a count of 1 becomes 0 and it stays
    // out until the library is rebuilt.
    if (--e->pollCount > 0) skilllib::Add(UISkillSel::SkillLib, e);
    DataReport::RpSkillLvlUp(Role::CurHeroLevel, e->sd->sid, whichAM + 1);
    UISkillSel::Hide();
}

void SkillScroll::OnClickAd() {
    if (!rolled || !cmptAni) return;
    if (!adoffer::Available()) return;
    // The callback may run after the strip is gone, hence the handle. OnClickSkill checks `rolled`
    // again, so a perk already given back is not granted.
    Ref<SkillScroll> self(this);
    BattleAds::Look(
        [self] {
            if (BattleAds::ChkResult() != 0) return;
            if (SkillScroll* s = self.get()) s->OnClickSkill(1);
        },
        AdWhere::doubleSkill);
}

void SkillScroll::OnDisable() {
    // The count was not touched by the roll, so a spin closed without a take costs the player
    // nothing.
    if (rolled) skilllib::Add(UISkillSel::SkillLib, rolled);
    rolled.reset();
    target.reset();
    noticew::SetActive(ad.get(), false);
    noticew::SetActive(bg.get(), false);
}

}  // namespace qv
