// The touch components: callbacks set from code, hide on click, press
// scaling on real time, the fade-in, and the two hit-test overrides.
#include <gtest/gtest.h>

#include "../platform/ui_fixture.h"
#include "support/counting_sound.h"
#include "ui/touch/click_close.h"
#include "ui/touch/image_gray_show.h"
#include "ui/touch/pointer_click_el.h"
#include "ui/touch/touch_filters.h"
#include "ui/touch/touch_scale.h"

namespace qv {
namespace {

// Adds frame stepping and the screen centre to the shared UI world. Objects are placed relative to
// the centre, so one made at (-300, 0) is tapped at centre + (-300, 0).
class Touch : public testing::UiWorld {
  protected:
    void Frames(float seconds, float dt = 0.02f) {
        // Adding 0.5 rounds to the nearest whole frame, so a quotient such as 0.24 / 0.02 that
        // lands just under 12 still gives 12 frames.
        for (int n = int(seconds / dt + 0.5f); n > 0; --n) engine.Frame(dt);
    }
    const Vec2 centre{540, 960};
};

TEST_F(Touch, PointerClickELCallsWhatIsSetForEachEvent) {
    GameObject* w = Rect("w", nullptr, Vec2(0), Vec2(200, 200));
    PointerClickEL* el = PointerClickEL::Get(w);
    EXPECT_EQ(PointerClickEL::Get(w), el) << "one per object";
    std::vector<std::string> seen;
    el->onDown = [&](GameObject* g, const PointerData&) { seen.push_back("down " + g->name()); };
    el->onClick = [&](GameObject*, const PointerData&) { seen.push_back("click"); };
    engine.Frame(0.02f);
    Tap(centre);
    EXPECT_EQ(seen, (std::vector<std::string>{"down w", "click"}));  // no onUp set: nothing
}

TEST_F(Touch, ClickCloseAndTouchHideHideTheirObject) {
    // The two objects are 200 wide and 600 apart, so a tap on one cannot reach the other.
    GameObject* a = Rect("a", nullptr, Vec2(-300, 0), Vec2(200, 200));
    GameObject* b = Rect("b", nullptr, Vec2(300, 0), Vec2(200, 200));
    a->AddComponent<ClickClose>();
    b->AddComponent<TouchHide>();
    engine.Frame(0.02f);
    Tap(centre + Vec2(-300, 0));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    Tap(centre + Vec2(300, 0));
    EXPECT_FALSE(b->activeSelf());
}

TEST_F(Touch, TouchScaleShrinksOverATenthOfARealSecondEvenWhilePaused) {
    test_support::CountingSound beep;
    GameObject* w = Rect("w", nullptr, Vec2(0), Vec2(200, 200));
    w->AddComponent<TouchScale>();
    engine.Frame(0.02f);
    // Scaled time now stands still, so any shrinking below has to come from real time.
    engine.clock().setTimeScale(0);
    es.Process({PointerEvent::Down, -1, centre});
    EXPECT_EQ(beep.buttons, 1);
    Frames(0.04f);
    // 0.04 s is 0.4 of the 0.1 s shrink, and the full shrink takes off 0.1, which gives a scale of
    // 0.96.
    EXPECT_NEAR(w->transform().localScale().x, 1 - 0.1f * 0.4f, 1e-4f);
    Frames(0.2f);
    EXPECT_FLOAT_EQ(w->transform().localScale().x, 0.9f) << "capped at ts";
    es.Process({PointerEvent::Up, -1, centre});
    // No frame runs after the release, so the full size must come back inside the Up event itself.
    EXPECT_FLOAT_EQ(w->transform().localScale().x, 1.f);
    engine.clock().setTimeScale(1);
}

TEST_F(Touch, ImageGrayShowFadesInOverItsDuration) {
    GameObject* w = Rect("w", nullptr, Vec2(0), Vec2(100, 100));
    w->AddComponent<ImageGrayShow>()->duration = 0.5f;
    engine.clock().setTimeScale(0);  // real time
    engine.Frame(0.02f);
    EXPECT_LT(w->GetComponent<Image>()->color.a, 0.1f);
    Frames(0.24f);
    // By now 0.24 s have passed, or 0.26 s with the first frame counted, which is 0.48 to 0.52 of
    // the 0.5 s duration; the tolerance covers both.
    EXPECT_NEAR(w->GetComponent<Image>()->color.a, 0.5f, 0.05f);
    Frames(0.4f);
    // The total is well past the duration, so this also checks that alpha stops at 1.
    EXPECT_FLOAT_EQ(w->GetComponent<Image>()->color.a, 1.f);
    engine.clock().setTimeScale(1);
}

TEST_F(Touch, HitTestOverrides) {
    GameObject* back = Rect("back", nullptr, Vec2(0), Vec2(400, 400));
    int backClicks = 0;
    PointerClickEL::Get(back)->onClick = [&](GameObject*, const PointerData&) { ++backClicks; };
    // A see-through layer on top: ignored, the touch reaches what is behind.
    GameObject* glass = Rect("glass", nullptr, Vec2(0), Vec2(400, 400));
    int glassClicks = 0;
    PointerClickEL::Get(glass)->onClick = [&](GameObject*, const PointerData&) { ++glassClicks; };
    glass->AddComponent<TouchIgnore>();
    engine.Frame(0.02f);
    Tap(centre);
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(glassClicks, 0);
    // A full-screen catcher whose image is not a raycast target takes it.
    GameObject* catcher = Rect("catcher", nullptr, Vec2(0), Vec2(1080, 1920));
    // Neither the raycast flag nor the alpha would let this image take a touch by itself, so the
    // catch must come from FullScreenEventImage.
    catcher->GetComponent<Image>()->raycastTarget = false;
    catcher->GetComponent<Image>()->color.a = 0;
    int caught = 0;
    PointerClickEL::Get(catcher)->onClick = [&](GameObject*, const PointerData&) { ++caught; };
    catcher->AddComponent<FullScreenEventImage>();
    engine.Frame(0.02f);
    Tap(centre);
    // This point lies far outside the 400 by 400 objects in the middle, so it shows that the whole
    // screen is covered.
    Tap(Vec2(20, 20));
    EXPECT_EQ(caught, 2);
    // Still 1 from the first tap: the catcher also keeps the touch from the object behind it.
    EXPECT_EQ(backClicks, 1);
}

}  // namespace
}  // namespace qv
