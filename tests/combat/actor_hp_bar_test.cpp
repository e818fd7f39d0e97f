// A unit's world bars: shown while it lives, gone the moment it dies (a
// dead monster keeps no empty bar), back on a revive; a unit whose bars are
// to stay hidden (the hero before a chapter's first level) gets them hidden
// whenever they are made. Bars made without a template take their kind's
// colour: the hero's green, his roll bar gold, monsters' red.
#include <gtest/gtest.h>

#include "actor_fixture.h"
#include "combat/actions/act_death.h"
#include "combat/actor/hp_slider.h"

namespace qv {
namespace {

using combat_test::World;

HpBar* BarOf(Actor* a) {
    auto* anchor = a->ap_hp.get() ? a->ap_hp->GetComponent<HpSliderAnchor>() : nullptr;
    return anchor ? anchor->mHpSlider.get() : nullptr;
}
bool Shown(HpBar* b) {
    return b && b->gameObject()->activeInHierarchy();
}

TEST(ActorHpBar, ADeadUnitsBarHidesAndARevivedOneShowsAgain) {
    World w;
    Actor* m = w.Unit("m", Vec3(0), Actor::team_monster, 100);
    World::Base(m, AAttri::lifec, 2);  // one spare life: it gets up again
    w.Frames(1);
    HpBar* bar = BarOf(m);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(Shown(bar));
    m->mCurAttri.setv(AAttri::hp, 0);
    m->EnterAction<ActDeath>();
    w.Frames(1);
    EXPECT_FALSE(Shown(bar)) << "no empty bar over the body";
    w.Seconds(2.1f);  // the spare life revives it with full hit points
    ASSERT_FALSE(m->isDead());
    EXPECT_TRUE(Shown(bar));
    EXPECT_FLOAT_EQ(bar->value, 1.f);
}

TEST(ActorHpBar, BarsToBeHiddenStayHiddenWhateverTheOrder) {
    for (bool hideFirst : {true, false}) {
        SCOPED_TRACE(hideFirst ? "hidden before the bars are made" : "hidden after");
        World w;
        Actor* h = w.Unit("hero", Vec3(0), Actor::team_hero, 100);
        Actor::SetHero(h);
        if (hideFirst) h->barsShown = false;
        w.Frames(1);  // the anchor starts: the hero's bar and his roll bar are made
        if (!hideFirst) h->barsShown = false;
        w.Frames(1);
        HpBar* bar = BarOf(h);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(h->mRollAngrySlider.get(), nullptr);
        EXPECT_FALSE(Shown(bar));
        EXPECT_FALSE(Shown(h->mRollAngrySlider.get()));
        h->barsShown = true;
        w.Frames(1);
        EXPECT_TRUE(Shown(bar));
        EXPECT_TRUE(Shown(h->mRollAngrySlider.get()));
        // A unit taken off the field takes its bars with it.
        h->gameObject()->SetActive(false);
        EXPECT_FALSE(Shown(bar));
        Actor::SetHero(nullptr);
    }
}

TEST(ActorHpBar, EachKindOfBarHasItsOwnColour) {
    World w;
    Actor* h = w.Unit("hero", Vec3(0), Actor::team_hero, 100);
    Actor::SetHero(h);
    Actor* m = w.Unit("m", Vec3(3, 0, 0), Actor::team_monster, 100);
    w.Frames(2);
    HpBar *hero = BarOf(h), *roll = h->mRollAngrySlider.get(), *mon = BarOf(m);
    ASSERT_TRUE(hero && roll && mon);
    for (HpBar* b : {hero, roll, mon}) {
        EXPECT_EQ(b->fillColor.r, b->fill.r) << "the drawn bar takes the unit's colour";
        EXPECT_GT(b->outline, 0.f);
        EXPECT_LT(b->outlineColor.r + b->outlineColor.g + b->outlineColor.b, 0.5f);
    }
    EXPECT_GT(hero->fillColor.g, 2 * hero->fillColor.r) << "the hero's bar is green";
    EXPECT_GT(mon->fillColor.r, 2 * mon->fillColor.g) << "a monster's bar is red";
    EXPECT_GT(roll->fillColor.r, 0.8f);
    EXPECT_GT(roll->fillColor.g, 0.6f) << "the roll bar is gold, neither of the others";
    Actor::SetHero(nullptr);
}

}  // namespace
}  // namespace qv
