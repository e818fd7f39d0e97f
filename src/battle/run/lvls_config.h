#pragma once
// LvlsConfig: the controller of a chapter run, a component on the root of
// the chapter layout. The root's direct children are the levels, named "1",
// "2", ...; each holds its "monsters" placeholders (named by monster id),
// optionally "npc" placeholders, "enterPoint", "feiji" and "path_arrow".
// The level's run state (fireing, CurLvl, MonsterCount,
// SkillRollCountWhenBegin) is one static LvlsRunState, written only by
// LvlsConfig's operations and read through const names; the outcomes and the
// teardown are BattleRun's.
// Lifetime: one layout at a time; `inst` is the live one (a second one logs
// "LvlsConfig multi instance error!" and takes over), cleared when it goes.
// The target tick and every run timer are owned by it and end with it.
// Threading: main thread only.
#include <string>

#include "platform/core/field_visitor.h"
#include "platform/core/signal.h"
#include "shell/camera_frame.h"

namespace qv {

class Actor;
class Camera;

// The level's part of the run: whether its fight is on, which level, the
// monsters left, and the perk rolls the run began with.
struct LvlsRunState {
    bool fireing = false;
    int CurLvl = 1;
    int MonsterCount = 0;
    int SkillRollCountWhenBegin = 0;
};

class LvlsConfig : public Component {
  public:
    QV_COMPONENT(LvlsConfig)
    static LvlsConfig* inst;
    static const LvlsRunState& run();
    // The fields under their own names, read-only.
    static const bool& fireing;
    static const int& CurLvl;
    static const int& MonsterCount;
    static const int& SkillRollCountWhenBegin;

    Ref<Camera> mSceneCam;
    Ref<GameObject> mCurLvl;
    Ref<GameObject> bossGO;
    // The boss bar: shown on boss levels (the experience bar otherwise), and
    // the boss's hp fill in 0..1. The battle screen listens.
    static Signal<bool> bossBarShown;
    static Signal<float> bossFill;
    float ZhaoHuanSkillCDProgress = 0;

    LvlsConfig();
    ~LvlsConfig() override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // Enters level `id` of the live layout (nothing without one, or while a
    // fight is on).
    static void EnterLvl(int id);
    // The level object named by its number, or nullptr.
    GameObject* Level(int id) const;
    // Consecutive level objects from "1" on.
    int LevelCount() const;
    // The room the camera frames around `at`: the floor ("floor") of the
    // level whose length holds `at`, or the two levels whose corridor it is
    // in (blended by how far along), or the nearest end. None without rooms.
    std::optional<RoomView> RoomAround(const Vec3& at) const;
    // The "enterPoint" of level lvl, or nullptr.
    GameObject* GetCurLvlBorthPos(int lvl) const;
    // Chooses the hero's forced target (every 0.15 s while fighting).
    void HeroFindAtkTick();
    // Spawns the NPCs of the cleared level under its "npc" placeholders.
    void PlaceLvlNpcs();

    // Clears the static run state (chapter start, tests).
    static void ResetRunState();
    // The level's fight is over (its outcome, or the run broken off).
    static void EndFight();
    // Units joining (summons, splits) or leaving the fight; the count left.
    static int AddMonsterCount(int delta);
    static void SetSkillRollCountWhenBegin(int v);
    // Tests only: the state to set up a case directly.
    static LvlsRunState& StateForTests();

    static constexpr float kTickFirst = 0.1f, kTickEvery = 0.15f;
    static constexpr int kTagTick = 5101;

  private:
    void DoEnterLvl(int id);
    void ListenBoss(Actor& boss);
    bool tickRunning_ = false;
};

}  // namespace qv
