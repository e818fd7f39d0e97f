#pragma once
// Main: the launcher scene's root component. Runs start-up, the camera follow
// and shake, the shared list of real-time timed callbacks, and holds the
// battle tuning values other subsystems read.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/field_visitor.h"
#include "platform/core/routine.h"
#include "shell/camera_frame.h"
#include "shell/layers.h"

namespace qv {

using InvokeCB = std::function<void()>;

// Main's state shared by the whole game: the camera's follow switch and the
// start-up status.
struct MainState {
    bool CtrlCamEnable = true;
    int startupState = -1;
    std::string startupError;
};

class Main : public Component {
  public:
    QV_COMPONENT(Main)
    static Main* inst;

    // Layers used by physics queries and rendering (shell/layers.h).
    static constexpr int LayerUI = layer::UI;
    static constexpr int LayerHeroBullet = layer::HeroBullet;
    static constexpr int LayerHero = layer::Hero;
    static constexpr int LayerMonsterBullet = layer::MonsterBullet;
    static constexpr int LayerMonster = layer::Monster;
    static constexpr int LayerDHitMonsterBullet = layer::DHitMonsterBullet;
    static constexpr int LayerDHitHeroBullet = layer::DHitHeroBullet;
    static constexpr int LayerMonsterHeroBullet = layer::MonsterHeroBullet;
    static constexpr int LayerPet = layer::Pet;

    // The start-up backdrop, the target marker, the revive effect, an empty
    // helper object, the boss warning (YJTX), the fast-move disc and the
    // summoner's effect.
    Ref<GameObject> InitingBG, AtkTargetEff, RelifeEff, dumyObj, bossYJTX, fastMoveEff, SummonerEff;
    std::string IceMat = "ice";  // material a frozen unit is drawn with
    float camLen = 10;           // camera distance behind the look-at point
    // False: the camera stays on the room's centre line (x 0), so the whole
    // room width stays in view; true: it follows the hero sideways too.
    // Both only where no room is framed (CameraTarget::Room).
    bool camFollowX = true;
    float camRoomMargin = 0.5f;           // a framed room shows this much beyond its floor's sides
    float _G = 30;                        // gravity of thrown and falling shots, units/s²
    float lookat = 1.3f;                  // the camera looks this high above the hero
    float HitBackAcceleratedSpeed = 100;  // how fast a knock-back slows, units/s²
    float WeaponBuffRotSpeed = 200;       // how fast the weapon-buff orbs circle
    float pet_f_maxd = 6;                 // a pet farther from its master runs back
    float pet_f_speed = 20;               // at this speed
    float ScrollAngryMax = 100;           // the dodge roll's charge when full
    float ScrollAngryRestoreSpeed = 10;   // charge regained per second
    float ScrollMoveSpeed = 20;           // speed of the roll
    float ScrollKeepTime = 2;             // seconds the roll lasts
    float DeltaScrollAction = 0.1f;       // a swipe this fast (squared, per frame)
    float LengthScrollAction = 5;         // and this long starts the roll
    float ZhaoHuanSkillCDSpeed = 0.2f;    // the summon button's charge per second
    float ZhaoHuanDummyLife = 20;         // seconds a summoned ally lives
    float shake_angle = 3;                // a shake starts at this phase
    float shake_offset = 0.1f;            // and moves the camera this far
    float shake_speed = 50;               // phase lost per second
    float shake_angle_rt = 0;             // the running shake's phase, 0 = still
    // The camera follows the hero (off while a carrier flies or the bag
    // shows the hero); read-only, set through SetCtrlCamEnable.
    static const bool& CtrlCamEnable;
    static void SetCtrlCamEnable(bool on);

    // One timed callback on real time.
    struct Timer {
        float life = 0;
        InvokeCB cb;
        Ref<GameObject> owner;
        bool repeat = false;
        float rt_life = 0;
        uint64_t id = 0;
        int tag = 0;
    };
    std::vector<Timer> mTimers;
    std::vector<uint64_t> mWillRmv;

    // A timer is identified by the id these return; owner plus tag names the
    // "same callback" for removal.
    uint64_t AddInvoke(GameObject* owner, InvokeCB cb, float t, int tag = 0);
    uint64_t AddInvokeRepeat(GameObject* owner, InvokeCB cb, float dc, float t, int tag = 0);
    void RmvInvoke(uint64_t id);
    void RmvInvoke(GameObject* owner, int tag);
    void RmvInvoke(GameObject* owner);

    // Nothing while the player turned screen shake off.
    void ShakeCam();
    void UpdateCamViewByHero();

    // Start-up status: -1 running, 0 ready, 1 failed; read-only, written by
    // Main's start-up alone. The three are one static MainState.
    static const int& startupState;
    static const std::string& startupError;
    // Start-up is to run again (a fresh start after logout).
    static void ResetStartup();

    Main();
    ~Main() override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

  private:
    RoomFitCache roomFit_;  // the battle camera's framing, kept across frames
    Routine StartupRoutine();
    void RunTimers(float dt);
    uint64_t nextId_ = 1;
};

}  // namespace qv
