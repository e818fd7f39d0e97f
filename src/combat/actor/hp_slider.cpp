/*
 * Keeps a unit's bars and ground ring in step with the unit. Start finds the unit on the parent
 * object, listens to its hp and hpmax slots, obtains the bars and sets up the ring. From then on
 * onUpdate changes the fill when a slot is written, while LateUpdate handles place and visibility
 * per frame. HpBar copies its own values to the drawn bar in its LateUpdate. OnDestroy takes the
 * listeners off again and gives up the bars.
 */
#include "combat/actor/hp_slider.h"

#include <algorithm>
#include <string>

#include "combat/actor/actor.h"
#include "combat/damage/hurt_text_canvas.h"
#include "platform/core/engine.h"

namespace qv {

void HpSliderAnchor::Start() {
    GameObject* parent = gameObject()->parent();
    Actor* a = parent ? parent->GetComponent<Actor>() : nullptr;
    mActor = a;
    if (!a) return;
    const bool isHero = a == Actor::Hero();
    transform().setLocalPosition(
        Vec3(0, 2 * a->bodyHalfSize.y + (isHero ? kHeroLift : kUnitLift), 0));
    // Captured as a Ref, not a raw pointer, so a call arriving after the anchor is gone does
    // nothing. The float passed is the number before the change, hence ignored.
    Ref<HpSliderAnchor> self(this);
    auto cb = [self](float) {
        if (HpSliderAnchor* s = self.get()) s->onUpdate();
    };
    hpToken_ = a->mCurAttri.add_ml(AAttri::hp, cb);
    hpmaxToken_ = a->mCurAttri.add_ml(AAttri::hpmax, cb);
    if (isHero) {
        mHpSlider = HurtTextCanvas::cloneHpSlider(0);
        hpTxt = true;
        if (HpBar* roll = HurtTextCanvas::cloneRollSliderRoll()) {
            roll->value = 1;
            mRollAngrySlider = roll;
            a->mRollAngrySlider = roll;
        }
    } else if (a->isDummy) {
        mHpSlider = HurtTextCanvas::cloneHeroDummySlider();
    } else {
        mHpSlider = HurtTextCanvas::cloneHpSlider(1);
    }
    Mark(*a, isHero);
    // Listeners report only later changes, so the first fill and placement are done by hand.
    onUpdate();
    LateUpdate();
}

void HpSliderAnchor::Mark(Actor& a, bool isHero) {
    GameObject* go = a.gameObject();
    auto* m = go->GetComponent<UnitMarker>();
    if (!m) m = go->AddComponent<UnitMarker>();
    // The wider horizontal half size sets the ring, with a floor for small units: 0.5 gives the
    // hero 0.75 and others 0.625, while 0.3 gives 0.6 and 0.45.
    const float r = std::max(a.bodyHalfSize.x, a.bodyHalfSize.z);
    if (isHero) {
        // Found at a glance: a bold blue ring, his shape shown through cover.
        m->color = {0.25f, 0.55f, 1, 0.9f};
        m->radius = std::max(r * 1.5f, 0.6f);
        m->width = 0.1f;
        m->outline = true;
        m->outlineColor = {0.45f, 0.7f, 1, 0.75f};
    } else {
        const bool ally = a.team() == Actor::team_hero;
        m->color = ally ? Color{1, 0.62f, 0.25f, 0.7f} : Color{0.95f, 0.22f, 0.2f, 0.6f};
        m->radius = std::max(r * 1.25f, 0.45f);
        m->width = a.isboss ? 0 : 0.05f;  // a boss stands on its own glowing ring
        m->outline = false;
    }
    mMarker = m;
}

void HpSliderAnchor::onUpdate() {
    Actor* a = mActor.get();
    HpBar* bar = mHpSlider.get();
    if (!a || !bar) return;
    // Negative hp counts as 0, and hpmax of 0 gives an empty bar instead of a division by zero.
    // With 45.7 of 60 the fill is about 0.76 and the text "45"; hp above hpmax fills to 1, but the
    // text keeps the full number.
    float hp = std::max(a->mCurAttri.getv(AAttri::hp), 0.f);
    float hpmax = a->mCurAttri.getv(AAttri::hpmax);
    bar->value = hpmax > 0 ? std::min(hp / hpmax, 1.f) : 0.f;
    if (hpTxt) bar->text = std::to_string(static_cast<long long>(hp));
}

namespace {
void ShowBar(HpBar* bar, bool on) {
    if (bar && bar->gameObject()->activeSelf() != on) bar->gameObject()->SetActive(on);
}
}  // namespace

void HpSliderAnchor::LateUpdate() {
    // Hp under 1 hides the bar even before the unit counts as dead, so the hero's truncated number
    // is not shown as 0.
    Actor* a = mActor.get();
    // A dead unit keeps no empty bar while it lies there.
    const bool shown = a && a->barsShown && !a->isDead() && a->mCurAttri.getv(AAttri::hp) >= 1;
    Vec3 p = transform().position();
    if (HpBar* bar = mHpSlider.get()) {
        ShowBar(bar, shown);
        bar->transform().setPosition(p);
    }
    if (HpBar* roll = mRollAngrySlider.get()) {
        ShowBar(roll, shown);
        roll->transform().setPosition(p - Vec3(0, kRollBarDrop, 0));
    }
    if (UnitMarker* m = mMarker.get(); m && m->enabled() != shown) m->setEnabled(shown);
}

void HpSliderAnchor::OnDisable() {
    if (UnitMarker* m = mMarker.get()) m->setEnabled(false);
    ShowBar(mHpSlider.get(), false);
    ShowBar(mRollAngrySlider.get(), false);
}

void HpSliderAnchor::OnDestroy() {
    // With the unit already gone there is no attribute block left to unregister from.
    if (Actor* a = mActor.get()) {
        a->mCurAttri.rmv_ml(AAttri::hp, hpToken_);
        a->mCurAttri.rmv_ml(AAttri::hpmax, hpmaxToken_);
    }
    HurtTextCanvas::destroyHpSlider(mHpSlider.get());
    HurtTextCanvas::destroyHpSlider(mRollAngrySlider.get());
    mHpSlider.reset();
    mRollAngrySlider.reset();
}

Color HpBar::KindFill(int kind) {
    switch (kind) {
        case 1:
            return {0.30f, 0.82f, 0.30f, 1};
        case 2:
            return {0.55f, 0.90f, 0.55f, 1};
        case 3:
            return {1.00f, 0.76f, 0.18f, 1};
        default:
            return {0.90f, 0.20f, 0.20f, 1};
    }
}

void HpBar::LateUpdate() {
    // Qualified because the colour member fill hides the base's fill amount.
    WorldBar::fill = value;
    fillColor = fill;
    // The hero's bar is wider and carries his hit points as a number.
    size = kind == 1 ? Vec2(150, 18) : (kind == 3 ? Vec2(150, 8) : Vec2(110, 12));
    // Once the text component exists it is still updated, so emptying text clears the old number.
    if (!text.empty() || GetComponent<WorldText>()) {
        WorldText* t = GetComponent<WorldText>();
        if (!t) t = AddComponent<WorldText>();
        t->text = text;
        t->fontSize = 30;
        t->offset = Vec3(0, 0.35f, 0);
    }
}

}  // namespace qv
