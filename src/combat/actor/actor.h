#pragma once
// Actor: the component that makes an object a fighting unit (the hero, a
// monster, a pet or the hero's summoned double). It owns the unit's two
// attribute blocks, its skill list, its current action, its anchors, its
// team membership and its queue of hit numbers.
//
// Teams: Actor::teams holds one list per team number (0..5); a unit is in
// the list of its team from the moment its team is set until it starts
// dying, is taken out (pets) or is destroyed. Searches see only these lists.
// Lifetime: a component owned by its object; everything that keeps a unit
// across frames holds a Ref<Actor>. Destroying the object takes the unit out
// of its team list and sets `destroyed`.
// Threading: main thread only.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/actions/act_death.h"
#include "combat/actions/act_idle.h"
#include "combat/actor/action.h"
#include "combat/actor/actor_skills.h"
#include "combat/actor/anchor.h"
#include "combat/attri/attri_unit.h"
#include "combat/damage/hurt_damage_pool.h"
#include "platform/core/field_visitor.h"
#include "platform/core/signal.h"
#include "platform/physics/physics_types.h"

namespace qv {

class Animation;
class HpBar;

class Actor : public Component, public AttriUnit {
  public:
    QV_COMPONENT(Actor)

    static constexpr int team_hero = 0, team_monster = 1;
    // Query codes of the searches, never a unit's team.
    static constexpr int team_self = 10, team_all = 11, team_enemy = 20;
    static constexpr int team_num = 6;
    static constexpr float pet_dist = 1.5f;

    // The current hero (set by the profile's hero builder), read-only; the
    // hero and the team lists are one static object of Actor's own.
    static const Ref<Actor>& hero;
    static Actor* Hero() { return hero.get(); }
    // Makes `a` the hero (nullptr: none).
    static void SetHero(Actor* a);
    // Empties every team list, keeping the units (a fresh world in tests and
    // benchmarks).
    static void ClearTeams();
    // No unit, or one that is destroyed or whose object is going.
    static bool Gone(const Actor* a) { return !a || a->destroyed || a->gameObject()->destroyed(); }
    // No unit, or one that is destroyed; a unit whose object is only queued
    // for removal still counts (hits finish on a corpse's last frame).
    static bool Removed(const Actor* a) { return !a || a->destroyed; }
    // The hero was hit (the battle screen flashes, the hurt sound plays).
    static Signal<> heroHurt;
    static const std::array<std::vector<Ref<Actor>>, team_num>& teams;

    // Scene points from the template.
    Ref<GameObject> ap_hurtpos, ap_weapon, ap_fpoint, ap_foot, ap_hp;
    // Objects whose renderers a frozen look replaces (all renderers when empty).
    std::vector<Ref<GameObject>> rendersForMatReplace;
    AAnchor apoints;
    std::unique_ptr<ActorSkillList> skills;
    std::unique_ptr<ActorPart> heroSkills;  // picked in-battle skills
    std::unique_ptr<ActorPart> blist;       // buffs
    Ref<Animation> ani;
    Ref<AAction> curAction;
    int mTeam = 0;
    HurtDamagePool dl;
    bool inHurtList = false;
    float showHurtTxtLastTime = 0;
    // Hit numbers shown over this unit (their sideways scatter) and how many
    // of them stand stacked right now.
    int hurtTxtSeq = 0, hurtTxtStack = 0;
    bool moveEnable = true;
    Bounds bodysize{Vec3(0), Vec3(1)};
    Vec3 bodyHalfSize{0.5f, 0.5f, 0.5f};
    int bsize = 1;
    bool isboss = false;
    Ref<Actor> master, pet1, pet2;
    Ref<GameObject> pet1_t_pos, pet2_t_pos, dummy_pos;
    Vec2 FireRandomWalkTime{0, 0};
    Vec2 FireRandomWalkDistPer{0, 0};
    std::vector<int> SkillsInEquip;
    bool canDieDrop = true;
    bool isDummy = false;
    // Whether the unit's world bars (hit points, roll energy) may show; the
    // level run keeps the hero's hidden until a chapter's first level starts.
    // A bar shows only while its unit is alive besides.
    bool barsShown = true;
    bool HasDieAni = true;
    bool destroyed = false;
    std::string mCurAni;
    bool mCanPlayAni = true;
    Ref<AAction> DefenseMasterAct;
    Ref<GameObject> DefaultCloth, CurCloth;
    std::string CurClothPath;
    float CurScrollAngry = 0;
    Ref<HpBar> mRollAngrySlider;

    Actor();
    ~Actor() override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    AttriUnit* AttriPet(int n) override;

    // Reads the collider and animation, registers the run-speed listener and
    // builds the anchors.
    void Init();

    int team() const { return mTeam; }
    // Moves the unit to the list of team t (0..5; other numbers are refused).
    void setTeam(int t);
    // Takes the unit out of its team list (dying, pets).
    void rmvFromTeam();
    // Puts it back into the list of its team (revive).
    void joinTeam();
    bool inTeamList() const { return inTeam_; }

    void PlayAni(std::string_view name);
    // Turns to face t on the ground plane (not when t is within 0.001).
    void forward(const Actor* t);

    // Searches over the team lists, in list order.
    static Actor* GetNearest(const Actor* self, int team, float dist);
    static Actor* searchNearestInSameTeam(const Vec3& pos, int team, float dist,
                                          const Actor* notActor);
    static void searchActors(float radius, const Vec3& pos, int not_team, std::vector<Actor*>& out);
    static void searchActorsInFan(float dist, float angle, const Vec3& dirxz, const Vec3& pos,
                                  int not_team, std::vector<Actor*>& out);
    static float distSqrXZ(const Actor* a, const Actor* b);
    static float distSqrXZ(const Actor* a, const Vec3& pos);

    // Switches the unit's action: with no action given, its attached action
    // of type T (added, disabled, when missing). Re-entering the current
    // action does nothing. A switch asked for while the old action is
    // leaving is carried out right after the switch in progress.
    template <class T>
    T* EnterAction(T* a = nullptr) {
        if (!a) {
            a = GetComponent<T>();
            if (!a) {
                a = AddComponent<T>();
                a->setEnabled(false);
            }
        }
        SwitchAction(a);
        return a;
    }
    AAction* SwitchAction(AAction* a);
    bool isDead() const;

    void GenPetTargetPos();
    void HidePets();
    void ShowPets();
    void ResetPetPos();
    // Destroys every unit of every team list but keepteam.
    static void destroyActors(int keepteam);
    // After life seconds (game time) the unit dies, unless already dying.
    void TimeAutoDie(float life);
    // Costume: a model template worn over DefaultCloth (the body group),
    // adding its own parts and colours; UnCloth takes it off again.
    void Cloth(const std::string& respath);
    void UnCloth();
    bool AvoidHurt() const { return mAvoidHurt; }
    void setAvoidHurt(bool on);
    // Gives a unit made at run time a (disabled) navigation agent.
    void AddNavBody();

  private:
    bool inTeam_ = false;
    bool mAvoidHurt = false;
    bool firstActive_ = true;
    AAttri::MlToken runSpeedToken_;
    // Action switching state.
    int switchDepth_ = 0;
    bool leaving_ = false;
    Ref<AAction> pending_;
};

// The unit's own summoned double: follows the hero between fights.
class HeroDummy : public Component {
  public:
    QV_COMPONENT(HeroDummy)
    Ref<Actor> actor;
    void Start() override;
    void Update() override;
};

}  // namespace qv
