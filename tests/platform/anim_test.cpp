// The animation player: clip texts, events on the clip clock (also when
// sought), loops, speed, and handlers that replace the clip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "support/error_log.h"

namespace qv {
namespace {

// Drives the animation player from outside: clip texts go in, and the tests read back the events
// fired, the clip time and the pose of a child object. AnimRig builds an engine with a unit and
// its body, hands the player its clips and runs one frame to start it; a test then plays a clip
// and moves it on by frames, Seek or Advance. EventLog sits on the same object as the player and
// stores an event's name before calling the optional handler, so the log also holds the event
// whose handler changes the clip.
struct EventLog : Component {
    std::vector<std::string> names;
    std::function<void(std::string_view)> then;
    void OnAnimEvent(std::string_view n) override {
        names.emplace_back(n);
        if (then) then(n);
    }
};

// Members are initialised in the order they are declared, so engine must stay first and go must
// stay ahead of body, which is created under it.
struct AnimRig {
    Engine engine;
    GameObject* go = engine.Create("unit");
    GameObject* body = engine.Create("body", go);
    Animation* anim = nullptr;
    EventLog* log = nullptr;
    explicit AnimRig(std::vector<std::string> clips) {
        anim = go->AddComponent<Animation>();
        anim->clips = std::move(clips);
        log = go->AddComponent<EventLog>();
        engine.Frame(0.02f);  // start
    }
};

TEST(AnimClipText, ParsesGoodAndRejectsBad) {
    auto c = ParseAnimClip("attack 0.6 once lean 25 shoot@0.3 start@0 done@0.6");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, "attack");
    EXPECT_FLOAT_EQ(c->length, 0.6f);
    EXPECT_FALSE(c->loop);
    EXPECT_EQ(c->pose, AnimPose::Lean);
    EXPECT_FLOAT_EQ(c->amount, 25);
    ASSERT_EQ(c->events.size(), 3u);
    EXPECT_EQ(c->events[0].name, "start");  // sorted by time
    EXPECT_EQ(c->events[2].name, "done");

    for (const char* bad : {"", "idle", "idle 0", "idle -1", "idle x", "idle 1 wobble",
                            "idle 1 hit@2", "idle 1 @0.5", "idle 1 hit@", "idle nan"}) {
        std::string err;
        EXPECT_FALSE(ParseAnimClip(bad, &err)) << bad;
        EXPECT_FALSE(err.empty()) << bad;
    }
}

TEST(Animation, ClipQueriesAndBadClipsSkipped) {
    // Declared ahead of the rig so that an error reported while the rig is being built is caught
    // too.
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    AnimRig r({"idle 1.2 loop", "broken", "run 0.5 loop bob 0.1"});
    EXPECT_TRUE(r.anim->HasClip("idle"));
    EXPECT_TRUE(r.anim->HasClip("run"));
    EXPECT_FALSE(r.anim->HasClip("broken"));
    EXPECT_FLOAT_EQ(r.anim->ClipLength("run"), 0.5f);
    EXPECT_FLOAT_EQ(r.anim->ClipLength("none"), 0.f);
    EXPECT_FALSE(r.anim->Play("none"));
    EXPECT_FALSE(r.anim->isPlaying());
    EXPECT_TRUE(r.anim->SetSpeed("run", 2));
    EXPECT_FLOAT_EQ(r.anim->Speed("run"), 2);
    EXPECT_FALSE(r.anim->SetSpeed("none", 2));
    EXPECT_TRUE(logged.Has("a clip needs a name and a length"));
}

TEST(Animation, EventsFireAtTheirTimesOnFrames) {
    AnimRig r({"attack 0.6 once hit@0.3 end@0.58"});
    ASSERT_TRUE(r.anim->Play("attack"));
    for (int i = 0; i < 14; ++i) {  // 0.28 s
        r.engine.Frame(0.02f);
    }
    EXPECT_TRUE(r.log->names.empty());
    r.engine.Frame(0.02f);  // 0.30
    // Fifteen float steps of 0.02 may add up to slightly less than 0.3, so one more frame takes
    // the clip clearly past the event.
    r.engine.Frame(0.02f);
    EXPECT_EQ(r.log->names, (std::vector<std::string>{"hit"}));
    for (int i = 0; i < 20; ++i) r.engine.Frame(0.02f);
    EXPECT_EQ(r.log->names, (std::vector<std::string>{"hit", "end"}));
    EXPECT_FALSE(r.anim->isPlaying());  // a clip that does not loop ends
    EXPECT_FLOAT_EQ(r.anim->time(), 0.6f);
}

TEST(Animation, SeekFiresPassedEventsOnceAndNotBackward) {
    AnimRig r({"cast 1 once begin@0 mid@0.5 late@0.9"});
    r.anim->Play("cast");
    r.anim->Seek(0.6f);
    EXPECT_EQ(r.log->names, (std::vector<std::string>{"begin", "mid"}));
    r.anim->Seek(0.2f);  // back: nothing fires
    r.anim->Seek(0.6f);  // forward again over mid
    EXPECT_EQ(r.log->names, (std::vector<std::string>{"begin", "mid", "mid"}));
    r.anim->Seek(5);  // clamped to the end
    EXPECT_EQ(r.log->names.back(), "late");
    EXPECT_FALSE(r.anim->isPlaying());
}

TEST(Animation, LoopFiresEveryRoundAndSpeedScalesTime) {
    AnimRig r({"run 0.5 loop step@0.25"});
    r.anim->Play("run");
    r.anim->SetSpeed("run", 2);
    for (int i = 0; i < 50; ++i) r.engine.Frame(0.02f);  // 1 s at speed 2 = 4 rounds
    // Two clip seconds pass step at 0.25, 0.75, 1.25 and 1.75. The event lies in mid-round, so
    // rounding at the end of the last round cannot change the count.
    EXPECT_EQ(r.log->names.size(), 4u);
    EXPECT_TRUE(r.anim->IsPlaying("run"));
    // A long stall does not replay the events without end.
    r.anim->Advance(1000);
    // 1000 s covers at least 2000 rounds of 0.5 s, yet one call may add at most 17 events.
    EXPECT_LE(r.log->names.size(), 4u + 17u);
}

TEST(Animation, PlayingTheSameClipKeepsItsTime) {
    AnimRig r({"run 0.5 loop"});
    r.anim->Play("run");
    r.anim->Advance(0.2f);
    r.anim->Play("run");
    EXPECT_FLOAT_EQ(r.anim->time(), 0.2f);
}

TEST(Animation, HandlerThatPlaysAnotherClipStopsTheRest) {
    AnimRig r({"attack 1 once a@0.2 b@0.2 c@0.4", "idle 1 loop"});
    r.log->then = [&](std::string_view n) {
        if (n == "a") r.anim->Play("idle");
    };
    r.anim->Play("attack");
    r.anim->Seek(1);
    // The seek passes all three events in one call. Once a has switched the clip, even b, due at
    // the same 0.2, must not fire.
    EXPECT_EQ(r.log->names, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(r.anim->IsPlaying("idle"));
}

TEST(Animation, PoseMovesTheBodyAndStopRestoresIt) {
    AnimRig r({"idle 1 loop bob 0.5", "dead 1 once fall 90"});
    // Set after the rig's start frame, so the 1.0 that Stop brings back cannot be a position
    // remembered from the start.
    r.body->transform().setLocalPosition(Vec3(0, 1, 0));
    r.anim->Play("idle");
    r.anim->Seek(0.5f);  // top of the bob
    EXPECT_NEAR(r.body->transform().localPosition().y, 1.5f, 1e-4);
    r.anim->Stop();
    EXPECT_NEAR(r.body->transform().localPosition().y, 1.0f, 1e-4);
    r.anim->Play("dead");
    r.anim->Seek(1);
    EXPECT_NEAR(r.body->transform().localEulerAngles().x, 90.f, 0.01);
}

}  // namespace
}  // namespace qv
