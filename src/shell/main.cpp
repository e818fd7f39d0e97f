/*
 * Start loads the tables, then starts a coroutine that takes the other subsystems through set-up
 * in a fixed order and publishes the outcome as a state number and an error text. Each Update
 * first places the camera from the followed position, the room and a running shake, then runs the
 * timer list. Adding a timer changes that list at once, while removals only queue ids, which the
 * next pass applies before it calls anything.
 */
#include "shell/main.h"

#include <algorithm>
#include <cmath>

#include "platform/core/det_math.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/core/render_components.h"
#include "platform/core/screen.h"
#include "shell/camera_target.h"
#include "shell/play_prefs.h"
#include "shell/startup_steps.h"
#include "shell/static_data_mgr.h"

namespace qv {

Main* Main::inst = nullptr;
namespace {
// Main's alone to write.
MainState gMain;
}  // namespace

// Read-only views of gMain: a write there shows through them at once, and only code in this file
// can make one.
const bool& Main::CtrlCamEnable = gMain.CtrlCamEnable;
const int& Main::startupState = gMain.startupState;
const std::string& Main::startupError = gMain.startupError;

void Main::SetCtrlCamEnable(bool on) {
    gMain.CtrlCamEnable = on;
}

// Puts back the state alone. The error text stays until the next Start clears it, and no step is
// run from here.
void Main::ResetStartup() {
    gMain.startupState = -1;
}

Main::Main() {
    inst = this;
}
Main::~Main() {
    // If a newer Main has already taken inst, destroying the older one must not clear it.
    if (inst == this) inst = nullptr;
}

// Offers the settings only. dumyObj, shake_angle_rt and the timer lists are filled while the game
// runs and are not visited.
void Main::Fields(FieldVisitor& v) {
    v.Field("InitingBG", InitingBG);
    v.Field("AtkTargetEff", AtkTargetEff);
    v.Field("RelifeEff", RelifeEff);
    v.Field("bossYJTX", bossYJTX);
    v.Field("fastMoveEff", fastMoveEff);
    v.Field("SummonerEff", SummonerEff);
    v.Field("IceMat", IceMat);
    v.Field("camLen", camLen);
    v.Field("camFollowX", camFollowX);
    v.Field("camRoomMargin", camRoomMargin);
    v.Field("_G", _G);
    v.Field("lookat", lookat);
    v.Field("HitBackAcceleratedSpeed", HitBackAcceleratedSpeed);
    v.Field("WeaponBuffRotSpeed", WeaponBuffRotSpeed);
    v.Field("pet_f_maxd", pet_f_maxd);
    v.Field("pet_f_speed", pet_f_speed);
    v.Field("ScrollAngryMax", ScrollAngryMax);
    v.Field("ScrollAngryRestoreSpeed", ScrollAngryRestoreSpeed);
    v.Field("ScrollMoveSpeed", ScrollMoveSpeed);
    v.Field("ScrollKeepTime", ScrollKeepTime);
    v.Field("DeltaScrollAction", DeltaScrollAction);
    v.Field("LengthScrollAction", LengthScrollAction);
    v.Field("ZhaoHuanSkillCDSpeed", ZhaoHuanSkillCDSpeed);
    v.Field("ZhaoHuanDummyLife", ZhaoHuanDummyLife);
    v.Field("shake_angle", shake_angle);
    v.Field("shake_offset", shake_offset);
    v.Field("shake_speed", shake_speed);
}

void Main::ShakeCam() {
    // A call during a shake restarts the phase instead of adding to it. With the defaults, a phase
    // of 3 lost at 50 per second lasts 0.06 s.
    if (PlayPrefs::ScreenShake()) shake_angle_rt = shake_angle;
}

void Main::Awake() {
    Engine& e = Engine::Get();
    e.clock().setTargetFrameRate(PlayPrefs::TargetFrameRate());
    if (auto* steps = Seam<StartupSteps>::get()) steps->HideMainView();
    dumyObj = e.Create("dummy", gameObject());
    e.DontDestroyOnLoad(gameObject());
}

void Main::Start() {
    if (auto* f = fastMoveEff.get()) f->SetActive(false);
    gMain.startupState = -1;
    gMain.startupError.clear();
    log::Info("startup: tables");
    try {
        if (!StaticDataMgr::inst) throw std::runtime_error("the static-data manager is missing");
        StaticDataMgr::inst->Init(false);
    } catch (const std::exception& ex) {
        // A missing manager and an exception from Init both end here, and the return keeps the
        // later steps from running without tables.
        gMain.startupError = ex.what();
        gMain.startupState = 1;
        log::Error(std::string("startup failed: ") + ex.what());
        return;
    }
    StartRoutine(StartupRoutine());
}

Routine Main::StartupRoutine() {
    StartupSteps* steps = Seam<StartupSteps>::get();
    if (!steps) {
        // Nothing above the shell is wired (a bare engine): tables only.
        if (auto* bg = InitingBG.get()) bg->SetActive(false);
        gMain.startupState = 0;
        log::Info("startup: ready");
        co_return;
    }
    auto step = [](const char* name) { log::Info(std::string("startup: ") + name); };
    step("analytics");
    steps->AnalyticsInit();
    step("channel");
    steps->AddChannel(gameObject());
    int flag = -1;
    step("profile");
    // flag lives in the coroutine's frame, so the callback may write it frames later, while the
    // routine is still waiting. If it answers at once, the loop below does not wait at all.
    steps->LoadProfile([&flag](int status) { flag = status == 0 ? 0 : 1; });
    while (flag == -1) co_await next_frame();
    if (flag == 1) {
        gMain.startupError = "init role data failed";
        gMain.startupState = 1;
        steps->ShowFailure(gMain.startupError);
        log::Error(gMain.startupError);
        co_return;
    }
    step("store");
    steps->StoreInit();
    step("drops");
    steps->DropInit();
    step("activity packs");
    steps->ActivityPayInit();
    step("menus");
    steps->ShowMenus();
    step("stamina");
    steps->StaminaInit();
    step("login report");
    steps->ReportLogin();
    if (auto* bg = InitingBG.get()) bg->SetActive(false);
    // Set last, so whoever reads 0 knows that the steps above have returned.
    gMain.startupState = 0;
    log::Info("startup: ready");
}

void Main::Update() {
    UpdateCamViewByHero();
    // Unscaled time keeps the callbacks on real seconds when game time is slowed or paused.
    RunTimers(Engine::Get().clock().unscaledDeltaTime());
}

void Main::OnApplicationQuit() {
    Prefs::Get().Save();
}

// Needs an owner: RunTimers drops a timer whose owner is empty without calling it. Ids count up
// from 1, so 0 never names a timer.
uint64_t Main::AddInvoke(GameObject* owner, InvokeCB cb, float t, int tag) {
    Timer tm;
    tm.life = t;
    tm.rt_life = t;
    tm.cb = std::move(cb);
    tm.owner = owner;
    tm.repeat = false;
    tm.id = nextId_++;
    tm.tag = tag;
    mTimers.push_back(std::move(tm));
    return mTimers.back().id;
}

uint64_t Main::AddInvokeRepeat(GameObject* owner, InvokeCB cb, float dc, float t, int tag) {
    Timer tm;
    tm.life = t;
    // The first call waits for both delays, later ones for t alone: dc 1 and t 0.5 give calls at
    // about 1.5, 2.0 and 2.5 seconds.
    tm.rt_life = dc + t;
    tm.cb = std::move(cb);
    tm.owner = owner;
    tm.repeat = true;
    tm.id = nextId_++;
    tm.tag = tag;
    mTimers.push_back(std::move(tm));
    return mTimers.back().id;
}

void Main::RmvInvoke(uint64_t id) {
    mWillRmv.push_back(id);
}

// Matches only the timers listed now, so one added right afterwards with the same owner and tag
// survives.
void Main::RmvInvoke(GameObject* owner, int tag) {
    Ref<GameObject> o(owner);
    for (auto& t : mTimers)
        if (t.owner == o && t.tag == tag) mWillRmv.push_back(t.id);
}

void Main::RmvInvoke(GameObject* owner) {
    Ref<GameObject> o(owner);
    for (auto& t : mTimers)
        if (t.owner == o) mWillRmv.push_back(t.id);
}

void Main::RunTimers(float dt) {
    if (!mWillRmv.empty()) {
        auto ids = std::move(mWillRmv);
        mWillRmv.clear();
        std::erase_if(mTimers, [&](const Timer& t) {
            return std::find(ids.begin(), ids.end(), t.id) != ids.end();
        });
    }
    // Callbacks may add timers (they join this pass) and queue removals
    // (applied next frame), so walk by index and never hold a reference
    // across a call.
    for (size_t i = 0; i < mTimers.size();) {
        // Erasing moves the next timer into slot i, so the index stays.
        if (!mTimers[i].owner) {
            mTimers.erase(mTimers.begin() + long(i));
            continue;
        }
        // A timer due within half a frame fires in this frame: float
        // leftovers must not push a call to the next one.
        mTimers[i].rt_life -= dt;
        // With dt 0.03, a timer of 0.1 goes to 0.07, 0.04 and 0.01; the last is under 0.015, so it
        // fires in the third frame.
        if (mTimers[i].rt_life > dt * 0.5f) {
            ++i;
            continue;
        }
        // The copy keeps the function alive while it runs: an AddInvoke inside it may reallocate
        // the list and destroy the stored one.
        uint64_t id = mTimers[i].id;
        InvokeCB cb = mTimers[i].cb;
        if (cb) cb();
        // Find the timer again: the callback may have changed the list.
        size_t j = i;
        if (j >= mTimers.size() || mTimers[j].id != id) {
            j = 0;
            while (j < mTimers.size() && mTimers[j].id != id) ++j;
        }
        if (j >= mTimers.size()) continue;
        if (mTimers[j].repeat) {
            // Starts a full interval from this frame and carries no remainder over, so a repeating
            // timer fires at most once per pass, however long the frame was.
            mTimers[j].rt_life = mTimers[j].life;
            i = j + 1;
        } else {
            mTimers.erase(mTimers.begin() + long(j));
            i = j;
        }
    }
}

void Main::UpdateCamViewByHero() {
    CameraTarget* target = Seam<CameraTarget>::get();
    // An early return also leaves the shake's phase untouched, so a pending shake plays once the
    // follow resumes.
    if (!gMain.CtrlCamEnable || !target) return;
    auto hero = target->Position();
    Camera* cam = Camera::main();
    if (!hero || !cam) return;
    Transform& ct = cam->transform();
    Vec3 p = *hero + Vec3(0, lookat, 0);
    if (!camFollowX) p.x = 0;
    // Steps back from the look-at point along the view. For a hero at (2, 0, 5) and a camera
    // facing straight down, p is (2, 1.3, 5) and c is (2, 11.3, 5).
    Vec3 c = p - ct.forward() * camLen;
    if (auto room = target->Room(*hero)) {
        // The lower bound of 1 avoids a division by zero when the screen reports no height.
        const float aspect =
            float(std::max(screen::Width(), 1)) / float(std::max(screen::Height(), 1));
        const CameraLens lens{ct.rotation(), cam->fieldOfView, aspect};
        // A framed position replaces c entirely; if none comes back, the plain follow position
        // above stands.
        if (auto framed = FrameRoomView(lens, *room, camRoomMargin, *hero, &roomFit_)) c = *framed;
    }
    if (shake_angle_rt > 0.01f) {
        shake_angle_rt =
            std::max(0.f, shake_angle_rt - Engine::Get().clock().deltaTime() * shake_speed);
        // A random direction, drawn anew each frame.
        Vec3 r;
        float len2;
        // Draws again until the length is between 0.01 and 1; the lower bound keeps the division
        // below away from zero.
        do {
            r = Vec3(rnd::Range(-1, 1), rnd::Range(-1, 1), rnd::Range(-1, 1));
            len2 = glm::dot(r, r);
        } while (len2 < 1e-4f || len2 > 1);
        r /= std::sqrt(len2);
        // c is worked out afresh each frame, so these offsets do not add up and the camera ends
        // where the follow puts it.
        c += r * shake_offset * det::Cos(shake_angle_rt + 180.f);
    }
    ct.setPosition(c);
}

}  // namespace qv
