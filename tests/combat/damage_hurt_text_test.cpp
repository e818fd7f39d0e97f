// Hit-number pacing: at once when quiet, three per tick, a ring of 20, where
// they stand (scattered, stacked, off the hero), and the texts and colours
// of each kind of outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "actor_fixture.h"
#include "platform/ui/world_widgets.h"
#include "support/recording_effects.h"

namespace qv {
namespace {

using combat_test::World;
using E = damageshow::etype;

struct Rig {
    World w;
    HurtTextCanvas* canvas;
    Rig() {
        w.Camera();
        canvas = w.engine.Create("canvas")->AddComponent<HurtTextCanvas>();
        w.Seconds(1);  // a quiet second
    }
    std::vector<HurtText*> Texts() {
        std::vector<HurtText*> t;
        canvas->gameObject()->GetComponentsInChildren(t);
        return t;
    }
};

TEST(DamageHurtText, TwentyFiveHitsInOneFrameShowTwentyOne) {
    Rig r;
    Actor* m = r.w.Unit("m", Vec3(0), Actor::team_monster);
    for (int i = 0; i < 25; ++i)
        HurtTextCanvas::show(m, damageshow(i + 1, E::none), m->transform().position());
    EXPECT_EQ(r.canvas->shownCount, 1);  // the first at once
    EXPECT_EQ(m->dl.count, 20);          // four were dropped
    std::vector<int> perTick;
    for (int tick = 0; tick < 10; ++tick) {
        int before = r.canvas->shownCount;
        r.w.Seconds(0.2f);
        perTick.push_back(r.canvas->shownCount - before);
    }
    EXPECT_EQ(r.canvas->shownCount, 21);
    EXPECT_EQ(*std::max_element(perTick.begin(), perTick.end()), 3);
    // Numbers left in the order they came: the last shown is 21.
    auto texts = r.Texts();
    std::vector<std::string> shown;
    for (auto* t : texts) shown.push_back(t->ptext);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "21"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "22"), shown.end());
    // The unit left the waiting list once drained.
    r.w.Seconds(0.4f);
    EXPECT_FALSE(m->inHurtList);
    EXPECT_TRUE(HurtTextCanvas::actors.empty());
}

TEST(DamageHurtText, QuickNumbersScatterSidewaysAndStackUpOverTheHead) {
    Rig r;
    Actor* m = r.w.Unit("m", Vec3(0), Actor::team_monster);
    m->bodyHalfSize = Vec3(0.5f, 1, 0);
    for (int i = 0; i < 4; ++i) HurtTextCanvas::show(m, damageshow(7, E::none), Vec3(0));
    r.w.Seconds(0.4f);  // the next tick at least 0.16 s after the first number
    auto texts = r.Texts();
    ASSERT_EQ(texts.size(), 4u);
    // The camera looks along +z: its right is +x, its up +y.
    for (size_t i = 0; i < 4; ++i) {
        const Vec3 p = texts[i]->prePos;
        EXPECT_GT(p.y, 2.f) << i << ": over the head, not on the hit";
        if (i > 0) {
            EXPECT_GT(p.y, texts[i - 1]->prePos.y + 0.2f) << i << ": stacked up";
        }
        for (size_t j = 0; j < i; ++j)
            EXPECT_GT(std::fabs(p.x - texts[j]->prePos.x), 0.2f) << i << " beside " << j;
    }
    // After a quiet spell the next number starts low again.
    r.w.Seconds(1);
    HurtTextCanvas::show(m, damageshow(7, E::none), Vec3(0));
    texts = r.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_LT(texts.back()->prePos.y, texts[1]->prePos.y);
}

TEST(DamageHurtText, TheHerosOwnNumbersStandBesideAndAboveHim) {
    Rig r;
    Actor* h = r.w.Unit("hero", Vec3(0), Actor::team_hero);
    Actor::SetHero(h);
    h->bodyHalfSize = Vec3(0.4f, 1, 0.4f);
    HurtTextCanvas::show(h, damageshow(7, E::none), Vec3(0, 1, 0));
    auto texts = r.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_GT(texts[0]->prePos.y, 2.5f);
    EXPECT_GT(std::fabs(texts[0]->prePos.x), 0.4f) << "off his body";
    Actor::SetHero(nullptr);
}

TEST(DamageHurtText, TextsAndColours) {
    Rig r;
    Actor* hero = r.w.Unit("hero", Vec3(0), Actor::team_hero);
    Actor::SetHero(hero);
    struct Case {
        damageshow d;
        bool overHero;
        const char* text;
        const char* color;
    } cases[] = {
        {{0, E::miss}, false, "S", "red"},
        {{300, E::crit}, false, "B300", "cheng"},
        {{5000, E::killone}, false, "5000", "cheng"},
        {{42, E::none}, true, "42", "red"},
        {{12, E::addhp}, true, "12", "green"},
        {{12, E::addhp}, false, "12", "green"},
    };
    for (auto& c : cases) {
        Actor* m = r.w.Unit("m", Vec3(5, 0, 0), Actor::team_monster);
        Actor* on = c.overHero ? hero : m;
        on->showHurtTxtLastTime = -10;
        int before = r.canvas->shownCount;
        HurtTextCanvas::show(on, c.d, on->transform().position());
        ASSERT_EQ(r.canvas->shownCount, before + 1) << c.text;
        HurtText* t = r.Texts().back();
        EXPECT_EQ(t->ptext, c.text);
        EXPECT_EQ(t->color, c.color) << c.text;
    }
    // Zero damage and zero heals are never queued; a destroyed unit gets nothing.
    Actor* m = r.w.Unit("quiet", Vec3(5, 0, 0), Actor::team_monster);
    HurtTextCanvas::show(m, damageshow(0, E::none), Vec3(0));
    HurtTextCanvas::show(m, damageshow(0, E::addhp), Vec3(0));
    EXPECT_EQ(m->dl.count, 0);
    r.w.engine.Destroy(m->gameObject());
    HurtTextCanvas::show(m, damageshow(5, E::none), Vec3(0));
    EXPECT_EQ(m->dl.count, 0);
}

TEST(DamageHurtText, NumbersRiseAndGo) {
    Rig r;
    Actor* m = r.w.Unit("m", Vec3(0), Actor::team_monster);
    HurtTextCanvas::show(m, damageshow(9, E::none), Vec3(0, 1, 0));
    ASSERT_EQ(r.Texts().size(), 1u);
    HurtText* t = r.Texts()[0];
    float y0 = t->transform().position().y;
    t->yOffset = 0.5f;
    r.w.Frames(1);
    EXPECT_NEAR(t->transform().position().y, y0 + 1.f, 1e-4);
    r.w.Seconds(1.9f);
    EXPECT_TRUE(r.Texts().empty());
}

TEST(DamageHurtText, ADrawnCritPopsLargerInItsOwnColourAndUndrawnNumbersDrawNothing) {
    // The pop: from small to its peak within kPopRise, then down to its
    // settled size, which stays larger than a plain number.
    EXPECT_LT(HurtText::Scale(true, 0), 1.f);
    EXPECT_FLOAT_EQ(HurtText::Scale(true, HurtText::kPopRise), HurtText::kPopPeak);
    EXPECT_GT(HurtText::Scale(true, HurtText::kPopRise * 0.5f), HurtText::Scale(true, 0));
    EXPECT_LT(HurtText::Scale(true, HurtText::kPopSettle - 0.01f), HurtText::kPopPeak);
    EXPECT_FLOAT_EQ(HurtText::Scale(true, 1), HurtText::kCritSize);
    EXPECT_GT(HurtText::kCritSize, 1.f);
    EXPECT_FLOAT_EQ(HurtText::Scale(false, 0.1f), 1.f);

    auto drawn = [](Rig& r, Actor* m, const damageshow& d) {
        m->showHurtTxtLastTime = -10;
        HurtTextCanvas::show(m, d, m->transform().position());
        r.w.Frames(1);
        return r.Texts().back()->GetComponent<WorldText>();
    };
    {
        Rig r;  // headless: the number counts but draws nothing
        Actor* m = r.w.Unit("m", Vec3(0), Actor::team_monster);
        EXPECT_EQ(drawn(r, m, damageshow(300, E::crit)), nullptr);
    }
    test_support::RecordingEffects fx;
    Rig r;
    Actor* m = r.w.Unit("m", Vec3(0), Actor::team_monster);
    WorldText* crit = drawn(r, m, damageshow(300, E::crit));
    WorldText* plain =
        drawn(r, r.w.Unit("n", Vec3(3, 0, 0), Actor::team_monster), damageshow(120, E::none));
    ASSERT_NE(crit, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(crit->text, "300") << "the crit mark is not drawn";
    EXPECT_TRUE(crit->shadow);
    EXPECT_NE(crit->color.b, plain->color.b) << "a colour of its own";
    EXPECT_NE(crit->color.g, plain->color.g);
    float biggest = 0;
    for (int i = 0; i < 20; ++i) {
        r.w.Frames(1);
        biggest = std::max(biggest, crit->fontSize);
    }
    EXPECT_GT(biggest, crit->fontSize) << "it swelled, then settled";
    EXPECT_GT(crit->fontSize, plain->fontSize);
    // Over its last half second it fades out, then it is gone.
    Ref<GameObject> plainGo(plain->gameObject());
    r.w.Seconds(1.2f);
    ASSERT_NE(plainGo.get(), nullptr);
    EXPECT_LT(plain->color.a, 0.5f);
    r.w.Seconds(0.4f);
    EXPECT_EQ(plainGo.get(), nullptr);
}

}  // namespace
}  // namespace qv
