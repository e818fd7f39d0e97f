#pragma once
// The hook ("drag"): a hook flies from the unit toward where the target
// stood, grabs the first enemy it touches (one standing in auto-attack is only
// hit) and reels it in, frozen, until it is drag2dist from the unit. The hook
// stops at walls; a hook that grabbed nothing comes back on its own. The
// component is enabled only while the hook is out.
// Lifetime: owned by the unit's object; the hook effect is destroyed when
// the drag ends or the skill goes, and a unit still held is let go then.
// Threading: main thread only.
#include <string>
#include <vector>

#include "skills/melee/melee_skill.h"

namespace qv {

class MeshRenderer;

class SkillDrag : public MeleeSkill {
  public:
    QV_COMPONENT(SkillDrag)
    struct sdata : MSkillSD::sdata {
        std::string eff;
        int startpos = 0;
        float dragspeed = 0, drag2dist = 0;
        int hashurt = 0;
        void read(const SdRecord& r) override;
        Skill* create(Actor& a) const override;
    };
    const sdata* pdata() const { return sd ? dynamic_cast<const sdata*>(sd->data.get()) : nullptr; }

    float mlen = 0;
    Vec3 mdir{0, 0, 1};
    float mcurdist = 0;  // hook reach so far
    Ref<Actor> dragTarget;
    Ref<GameObject> go, gou, lian;
    Ref<MeshRenderer> lianMat;
    float distFromOrigin = 0;  // chain length shown
    Vec3 gouOriginPos{0};
    bool grabbed = false;

    SkillDrag() { SkillCalcAtkCmpt = true; }
    void Attach(Actor& a) override;
    void Fire() override;
    void Update() override;
    void OnDestroy() override;
    // A contact of the hook with other.
    void OnHookTouch(GameObject& other);

  private:
    void ShowChain();
    void EndDrag();
    // Lets a held unit go: back to auto-attack when it is alive.
    void Release();
    std::vector<Ref<Actor>> hurt_;
    bool extending_ = false;
};

}  // namespace qv
