/*
 * Drives Main's timers and follow camera by stepping an Engine in frames of fixed length, then
 * reads call counts, call times and the camera's position. The base fixture starts Main without
 * tables and makes an object to own the timers; the camera fixture adds a camera and hands in the
 * hero's position through a seam. The switch for camera following is static, so it is set before a
 * camera test and set back after it. Timers given to Main count real seconds, while the Timer
 * component follows the scaled game clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/core/render_components.h"
#include "shell/camera_target.h"
#include "shell/main.h"
#include "shell/play_prefs.h"
#include "shell/timers.h"
#include "support/bare_main.h"

namespace qv {
namespace {

struct MainFixture : ::testing::Test {
    Engine e;
    Main* m = nullptr;
    GameObject* owner = nullptr;
    void SetUp() override {
        m = test_support::StartMainWithoutTables(e);
        owner = e.Create("owner");
    }
    // Runs frames of `dt` real seconds until `t` seconds have passed.
    void Run(float t, float dt = 0.01f) {
        // Rounded to the nearest count, since a quotient such as 0.2 / 0.01 may land just under 20
        // and plain truncation would lose a frame.
        for (int i = 0, n = int(t / dt + 0.5f); i < n; ++i) e.Frame(dt);
    }
};

TEST(MainTimers, FireInTheFrameTheyAreDueAtFiftyAndAHundredFps) {
    // (1 s, then every 0.3 s) first at 1.3 s and then exactly every 0.3 s;
    // a 1 s one-shot at 1 s: float leftovers must not push a call to the
    // next frame.
    for (float dt : {0.02f, 0.01f}) {
        // A fresh engine for each frame length, so no time or timer carries over from the run
        // before.
        Engine eng;
        GameObject* own = eng.Create("owner");
        Main* mm = test_support::StartMainWithoutTables(eng, dt);
        // Starting Main may already have moved the clock, so call times are measured from here.
        const double t0 = eng.clock().realtimeSinceStartup();
        std::vector<double> rep, once;
        mm->AddInvokeRepeat(
            own, [&] { rep.push_back(eng.clock().realtimeSinceStartup() - t0); }, 1, 0.3f);
        mm->AddInvoke(
            own, [&] { once.push_back(eng.clock().realtimeSinceStartup() - t0); }, 1);
        // 2.25 s ends after the fourth repeat at 2.2 s and before a fifth at 2.5 s, so exactly
        // four calls are due.
        for (int i = 0, n = int(2.25f / dt + 0.5f); i < n; ++i) eng.Frame(dt);
        const std::vector<double> want{1.3, 1.6, 1.9, 2.2};
        ASSERT_EQ(rep.size(), want.size()) << "dt " << dt;
        for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(rep[i], want[i], 1e-4) << "dt " << dt;
        ASSERT_EQ(once.size(), 1u) << "dt " << dt;
        EXPECT_NEAR(once[0], 1.0, 1e-4) << "dt " << dt;
    }
}

TEST_F(MainFixture, OwnerlessOrDeadOwnerTimersAreDroppedUncalled) {
    int calls = 0;
    // Due at once, so it is the lack of an owner that keeps it from being called.
    m->AddInvoke(
        nullptr, [&] { ++calls; }, 0);
    GameObject* doomed = e.Create("doomed");
    m->AddInvoke(
        doomed, [&] { ++calls; }, 0.05f);
    // The owner goes before its timer's 0.05 s are up; the 0.2 s run below passes that moment.
    e.Destroy(doomed);
    Run(0.2f);
    EXPECT_EQ(calls, 0);
    // Dropped from the list too, not merely skipped on each pass.
    EXPECT_TRUE(m->mTimers.empty());
}

TEST_F(MainFixture, RemovalDuringThePassTakesEffectNextFrame) {
    int a = 0, b = 0;
    // Filled in after A is added. A's callback captures it by reference and so sees B's id when it
    // runs.
    uint64_t idB = 0;
    m->AddInvoke(
        owner,
        [&] {
            ++a;
            m->RmvInvoke(idB);
        },
        0.05f);
    // With no delay and a period of 0.05 s the first call comes at 0.05 s, the same moment as A's.
    // A was added first and runs first.
    idB = m->AddInvokeRepeat(
        owner, [&] { ++b; }, 0, 0.05f);
    // Both are due in the same frame: B still runs in that pass.
    e.Frame(0.05f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // Ten more periods pass here, so a B that had survived would be counted again.
    Run(0.5f);
    EXPECT_EQ(b, 1);
}

TEST_F(MainFixture, TimerAddedByACallbackJoinsThePass) {
    int inner = 0;
    m->AddInvoke(
        owner,
        [&] {
            // Added with no delay from inside a running pass. One frame has to run both the outer
            // and the inner call, so the pass must take in timers added while it goes.
            m->AddInvoke(
                owner, [&] { ++inner; }, 0);
        },
        0.01f);
    e.Frame(0.01f);
    EXPECT_EQ(inner, 1);
}

TEST_F(MainFixture, RealTimeTimersRunWhilePausedTimerComponentsDoNot) {
    int real = 0, game = 0;
    m->AddInvokeRepeat(
        owner, [&] { ++real; }, 0, 0.1f);
    auto* t = owner->AddComponent<Timer>();
    t->OnTime(0.1f, 0.1f, [&](Timer*) { ++game; });
    e.clock().setTimeScale(0);
    Run(1.0f);
    // One second holds ten periods of 0.1 s; nine are enough, which leaves room for rounding at
    // the end.
    EXPECT_GE(real, 9);
    EXPECT_EQ(game, 0);
    e.clock().setTimeScale(1);
    Run(0.35f);
    // Unpaused, 0.35 s covers the calls due at 0.1, 0.2 and 0.3 s.
    EXPECT_GE(game, 3);
    t->CancelAllTimes();
    int before = game;
    Run(0.5f);
    EXPECT_EQ(game, before);
}

struct CameraFixture : MainFixture {
    Camera* cam = nullptr;
    Vec3 hero{5, 0, 5};
    void SetUp() override {
        MainFixture::SetUp();
        GameObject* c = e.Create("MainCamera");
        c->setTag("MainCamera");
        c->transform().setLocalEulerAngles({45, 0, 0});
        cam = c->AddComponent<Camera>();
        Main::SetCtrlCamEnable(true);
    }
    void TearDown() override { Main::SetCtrlCamEnable(true); }
    // Holds a pointer to the hero's position, so a test that moves `hero` moves the target as
    // well.
    struct FollowHero : CameraTarget {
        Vec3* at;
        explicit FollowHero(Vec3* p) : at(p) {}
        std::optional<Vec3> Position() override { return *at; }
    } target{&hero};
    // Declared after `target`, so it is destroyed first and the seam is withdrawn while the target
    // still exists.
    ScopedSeam<CameraTarget> targetProvided{&target};
};

TEST_F(CameraFixture, FollowsTheHeroAlongItsOwnForward) {
    e.Frame(0.02f);
    Vec3 c = cam->transform().position();
    // The point looked at is the hero's place raised by lookat, and the camera stands camLen back
    // from it along its own forward. Pitched 45 degrees down, it ends up equally far above that
    // point and behind it.
    Vec3 want = hero + Vec3(0, m->lookat, 0) - cam->transform().forward() * m->camLen;
    EXPECT_NEAR(glm::length(c - want), 0, 1e-4);
}

TEST_F(CameraFixture, StaysPutWhenFollowIsOffEvenWhileShaking) {
    cam->transform().setPosition({1, 2, 3});
    Main::SetCtrlCamEnable(false);
    m->ShakeCam();
    for (int i = 0; i < 5; ++i) e.Frame(0.02f);
    EXPECT_EQ(cam->transform().position(), Vec3(1, 2, 3));
}

TEST_F(CameraFixture, ShakeMovesTheCameraUnlessTooSmall) {
    // One frame lets the camera reach its follow position, so `rest` is where it stands without a
    // shake.
    e.Frame(0.02f);
    Vec3 rest = cam->transform().position();
    // Below the size at which a shake shows: the camera must stay at rest even though one was
    // asked for.
    m->shake_angle = 0.01f;
    m->ShakeCam();
    e.Frame(0.02f);
    EXPECT_NEAR(glm::length(cam->transform().position() - rest), 0, 1e-5);
    m->shake_angle = 3;
    m->ShakeCam();
    e.Frame(0.02f);
    EXPECT_GT(glm::length(cam->transform().position() - rest), 1e-4);
    // The running angle starts from shake_angle and has begun to fade after one frame.
    EXPECT_LT(m->shake_angle_rt, 3);
}

TEST_F(CameraFixture, ShakeOffInThePlayersSettingsKeepsTheCameraStill) {
    e.Frame(0.02f);
    const Vec3 rest = cam->transform().position();
    PlayPrefs::SetScreenShake(false);
    m->ShakeCam();
    e.Frame(0.02f);
    // The setting is shared by the whole process, so the key is removed before the checks and
    // later tests find the default again.
    Prefs::Get().DeleteKey(PlayPrefs::kShakePref);  // memory only: never saved here
    EXPECT_EQ(m->shake_angle_rt, 0.f);
    EXPECT_NEAR(glm::length(cam->transform().position() - rest), 0, 1e-5);
}

}  // namespace
}  // namespace qv
