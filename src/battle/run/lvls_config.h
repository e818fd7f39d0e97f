#pragma once
// LvlsConfig: the controller of a chapter run, a component on the root of
// the chapter layout. The root's direct children are the levels, named "1",
// "2", ...; each holds its "monsters" placeholders (named by monster id),
// optionally "npc" placeholders, "enterPoint", "feiji" and "path_arrow".
// The run state (fireing, CurLvl, MonsterCount, SkillRollCountWhenBegin) is
// static; the outcomes and the teardown are BattleRun's.
// Lifetime: one layout at a time; `inst` is the live one (a second one logs
// "LvlsConfig multi instance error!" and takes over), cleared when it goes.
// The target tick and every run timer are owned by it and end with it.
// Threading: main thread only.
#include <string>

#include "platform/core/field_visitor.h"
#include "platform/core/signal.h"

namespace qv {

class Actor;
class Camera;

class LvlsConfig : public Component {
  public:
    QV_COMPONENT(LvlsConfig)
    static LvlsConfig* inst;
    static bool fireing;
    static int CurLvl;
    static int MonsterCount;
    static int SkillRollCountWhenBegin;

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
    // The "enterPoint" of level lvl, or nullptr.
    GameObject* GetCurLvlBorthPos(int lvl) const;
    // Chooses the hero's forced target (every 0.15 s while fighting).
    void HeroFindAtkTick();
    // Spawns the NPCs of the cleared level under its "npc" placeholders.
    void PlaceLvlNpcs();

    // Clears the static run state (chapter start, tests).
    static void ResetRunState();

    static constexpr float kTickFirst = 0.1f, kTickEvery = 0.15f;
    static constexpr int kTagTick = 5101;

  private:
    void DoEnterLvl(int id);
    void ListenBoss(Actor& boss);
    bool tickRunning_ = false;
};

}  // namespace qv
