// The stick driven by scripted pointer events (and the keys), frame by
// frame: it appears at the touch, steers the walk, and on release the hero
// attacks again or rolls on a flick.
#include "battle/hud/player_move_pass_listener.h"
#include "battle/run/run_for_combat.h"
#include "combat/actions/act_auto_atk.h"
#include "combat/actions/act_hit_back.h"
#include "combat/actions/act_iced.h"
#include "combat/actions/act_scroll.h"
#include "combat/actions/act_walk.h"
#include "combat/attri/amodifier.h"
#include "combat/attri/modifier_targets.h"
#include "hud_fixture.h"

namespace qv::hud_test {
namespace {

// Starts each test in auto-attack, so a walk can only come from the stick. Down, Move and Up only
// queue an event for pointer 1; nothing happens until Frames runs, and several events may share
// one frame.
class HudJoystick : public HudWorld {
  protected:
    // Screen points: the 1080 x 1920 canvas maps 1:1, centre (540, 960).
    void Down(Vec2 p) { input::Push({PointerEvent::Down, 1, p}); }
    void Move(Vec2 p) { input::Push({PointerEvent::Move, 1, p}); }
    void Up(Vec2 p) { input::Push({PointerEvent::Up, 1, p}); }
    RectTransform* Base() { return JoyStickPlayerMove::inst->ui.get(); }
    RectTransform* Knob() { return JoyStickPlayerMove::inst->uiCenter.get(); }
    // Reads the walk component itself, whether or not walking is the current action, so it also
    // shows that a direction was left alone.
    Vec3 WalkDir() { return hero->GetComponent<ActWalk>()->mdir; }
    void SetUp() override {
        HudWorld::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so the pointer is
        // checked again before use.
        ASSERT_NE(JoyStickPlayerMove::inst, nullptr);
        hero->EnterAction<ActAutoAtk>();
    }
};

TEST_F(HudJoystick, AppearsAtTheTouchSteersTheWalkAndAttacksOnASlowRelease) {
    EXPECT_FALSE(Base()->gameObject()->activeSelf());
    Down({300, 500});
    Frames();
    ASSERT_TRUE(HeroIn<ActWalk>());
    EXPECT_TRUE(Base()->gameObject()->activeSelf());
    // The position is relative to the canvas centre: 300 - 540 = -240 and 500 - 960 = -460.
    EXPECT_EQ(Base()->anchoredPosition, Vec2(-240, -460));
    EXPECT_EQ(WalkDir(), Vec3(0));  // no direction before the finger moves

    Move({400, 500});
    Frames();
    EXPECT_EQ(WalkDir(), Vec3(1, 0, 0));
    // The finger is 100 away but the knob stops at 65, the limit 320/2 - 130/2 - 30 for a base of
    // 320 and a knob of 130.
    EXPECT_NEAR(Knob()->anchoredPosition.x, 65, 1e-3f);  // clamped inside the base

    Move({300, 600});  // straight up from the touch: screen up is the walk's z
    Frames();
    EXPECT_NEAR(WalkDir().z, 1, 1e-5f);
    EXPECT_NEAR(WalkDir().x, 0, 1e-5f);
    EXPECT_EQ(JoyStickPlayerMove::inst->mdir, WalkDir());

    Move({300.1f, 600});  // the finger rests before it lifts
    // Move and Up arrive in the same frame. The last movement is only 0.1 pixels, too short for a
    // flick.
    Up({300.1f, 600});
    Frames();
    EXPECT_TRUE(HeroIn<ActAutoAtk>());
    EXPECT_FALSE(Base()->gameObject()->activeSelf());
}

TEST_F(HudJoystick, AFlickRollsInTheLastDirectionOnlyWithAFullGauge) {
    // All three rows drag the finger 100 pixels down. What differs is the last movement before the
    // release and whether the gauge reaches 100; 99 is not enough.
    struct Case {
        float gauge;
        bool flick;
        bool rolls;
    } cases[] = {{100, true, true}, {99, true, false}, {100, false, false}};
    for (const Case& c : cases) {
        // The round before may have ended in a roll, so each row starts again from auto-attack and
        // with its own gauge.
        hero->EnterAction<ActAutoAtk>();
        hero->CurScrollAngry = c.gauge;
        Down({500, 500});
        Frames();
        Move({500, 400});  // downward
        Frames();
        // A slow release: one more move of 0.1 pixels becomes the last movement, and the 100
        // pixels before it no longer count as a flick.
        if (!c.flick) {
            Move({500, 400.1f});
            Frames();
        }
        Up({500, 400});
        Frames();
        EXPECT_EQ(HeroIn<ActScroll>(), c.rolls) << c.gauge << " " << c.flick;
        EXPECT_EQ(HeroIn<ActAutoAtk>(), !c.rolls);
        if (c.rolls) {
            // Screen down is negative z, as screen up is positive z for the walk.
            EXPECT_EQ(hero->GetComponent<ActScroll>()->mdir, Vec3(0, 0, -1));
        }
    }
}

TEST_F(HudJoystick, TouchAndReleaseForceNoActionWhileFrozenKnockedBackOrDisabled) {
    enum { Iced, Knocked, Disabled };
    for (int c : {Iced, Knocked, Disabled}) {
        hero->EnterAction<ActAutoAtk>();
        // The switch is static: only the Disabled round turns it off, and it is turned on again
        // after the loop.
        JoyStickPlayerMove::SetEnable(c != Disabled);
        if (c == Iced) hero->EnterAction<ActIced>();
        if (c == Knocked) {
            // Without this check a refused knock would leave the hero in auto-attack, and the
            // round would not test the knock-back at all.
            ASSERT_TRUE(ActHitBack::Knock(*hero, Vec3(1, 0, 0), 60));
        }
        // Comparing the pointer shows that the very same action is still running after touch, move
        // and release.
        AAction* before = hero->curAction.get();
        Down({500, 500});
        Frames();
        EXPECT_EQ(hero->curAction.get(), before) << c;
        Move({600, 500});
        Frames();
        Up({600, 500});
        Frames();
        EXPECT_EQ(hero->curAction.get(), before) << c;  // not sent to auto-attack
        EXPECT_FALSE(HeroIn<ActWalk>());
        EXPECT_FALSE(Base()->gameObject()->activeSelf());  // the widget still lets go
    }
    JoyStickPlayerMove::SetEnable(true);
}

TEST_F(HudJoystick, AMoveWhileNotWalkingDoesNotSteer) {
    Down({500, 500});
    Frames();
    // The finger is still down when the action changes, so the following Move reaches a stick in
    // use. The direction stays at the zero the touch gave it.
    hero->EnterAction<ActAutoAtk>();  // e.g. a cast took over
    Move({600, 500});
    Frames();
    EXPECT_TRUE(HeroIn<ActAutoAtk>());
    EXPECT_EQ(WalkDir(), Vec3(0));
    Up({600, 500});
    Frames();
}

TEST_F(HudJoystick, KeysAndTheAutoplayDriverTakeTheSamePath) {
    input::SetKey(Key::D, true);
    Frames(2);
    ASSERT_TRUE(HeroIn<ActWalk>());
    EXPECT_EQ(WalkDir(), Vec3(1, 0, 0));
    EXPECT_TRUE(Base()->gameObject()->activeSelf());
    input::SetKey(Key::W, true);
    Frames();
    // Both keys held give a diagonal with equal parts in x and z.
    EXPECT_NEAR(WalkDir().x, WalkDir().z, 1e-5f);
    input::SetKey(Key::D, false);
    input::SetKey(Key::W, false);
    Frames();
    EXPECT_TRUE(HeroIn<ActAutoAtk>());

    StickDriver::Hold({0, 1});
    Frames();
    ASSERT_TRUE(HeroIn<ActWalk>());
    EXPECT_NEAR(WalkDir().z, 1, 1e-5f);
    // A new Hold without a Release steers the running walk, like a finger that slides on without
    // lifting.
    StickDriver::Hold({-1, 0});
    Frames();
    EXPECT_NEAR(WalkDir().x, -1, 1e-5f);
    StickDriver::Release();
    Frames();
    EXPECT_TRUE(HeroIn<ActAutoAtk>());

    hero->CurScrollAngry = 100;
    StickDriver::Hold({1, 0});
    Frames();
    // The argument true makes the release a flick, which rolls because the gauge was set to 100;
    // the plain Release above went back to auto-attack.
    StickDriver::Release(true);
    Frames();
    EXPECT_TRUE(HeroIn<ActScroll>());
}

TEST_F(HudJoystick, PassZonesCountTheHeroOnceAndNeedThePassFlag) {
    GameObject* zoneA = engine.Create("zoneA");
    GameObject* zoneB = engine.Create("zoneB");
    auto* a = zoneA->AddComponent<PlayerMovePassListener>();
    auto* b = zoneB->AddComponent<PlayerMovePassListener>();
    // The count is static, so zones of an earlier test could still be in it.
    PlayerMovePassListener::ResetCount();
    GameObject* other = Unit("monster", Vec3(5, 0, 0), Actor::team_monster, 10)->gameObject();
    a->OnTriggerEnter(*hero->gameObject());
    a->OnTriggerEnter(*hero->gameObject());  // a second collider of the hero
    b->OnTriggerEnter(*hero->gameObject());
    a->OnTriggerEnter(*other);
    // One for each zone: the hero's second collider in zone A and the monster add nothing.
    EXPECT_EQ(PlayerMovePassListener::enterCount, 2);
    // Standing in two zones is not enough while no pb modifier is applied to the hero.
    EXPECT_FALSE(RunForCombat().InPassZone());
    amodifier pb(AAttri::pb);
    auto& targets = ModifierTargets::inst();
    ASSERT_TRUE(targets.Dispatch(AAttri::pb, *other->GetComponent<Actor>(), pb, false));
    EXPECT_FALSE(RunForCombat().InPassZone());  // on a monster it does nothing
    // The last argument is false to apply and true to remove. Applications are counted, so after
    // two of them one removal leaves the flag on and the second clears it.
    targets.Dispatch(AAttri::pb, *hero, pb, false);
    targets.Dispatch(AAttri::pb, *hero, pb, false);  // two perks with pb
    EXPECT_TRUE(RunForCombat().InPassZone());
    targets.Dispatch(AAttri::pb, *hero, pb, true);
    EXPECT_TRUE(RunForCombat().InPassZone());  // one still applied
    targets.Dispatch(AAttri::pb, *hero, pb, true);
    EXPECT_FALSE(RunForCombat().InPassZone());
    // Applied again so that the final false can only come from the zones: one exit takes the hero
    // out of A although he entered twice, and deactivating B removes the other, 2 - 1 - 1 = 0.
    targets.Dispatch(AAttri::pb, *hero, pb, false);
    a->OnTriggerExit(*hero->gameObject());
    zoneB->SetActive(false);  // a zone that goes away stops counting
    EXPECT_EQ(PlayerMovePassListener::enterCount, 0);
    EXPECT_FALSE(RunForCombat().InPassZone());
}

}  // namespace
}  // namespace qv::hud_test
