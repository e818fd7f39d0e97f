#pragma once
// SkillScroll: the spinning strip of the perk choice. Its children are icon
// images along its vertical axis. Becoming active rolls one perk out of the
// library for a random stop child and fills the icons; the strip then makes
// four passes to its last child and a fifth to the stop child, each 1/3 s of
// real time (so it spins while game time is stopped), and shows the perk's
// texts, the take area and, for a perk with an ad variant, the ad box.
// Deactivation without a take gives the rolled perk back unchanged.
// Lifetime: a component of the strip inside the UISkillSel panel.
// Threading: main thread only.
#include <string>

#include "battle/perks/skill_lib.h"
#include "platform/core/field_visitor.h"

namespace qv {

class SkillScroll : public Component {
  public:
    QV_COMPONENT(SkillScroll)
    static constexpr int scrollCount = 3;
    static constexpr float scrollSpeed = 3.f;

    // Texts under the strip, the take area and the ad-variant box (children
    // "c", "c/s", "c/desc", "c/sn").
    Ref<GameObject> skillName, skillDesc, bg, ad;

    Ref<GameObject> target, end;
    Vec3 OriginPos{0};
    float t = 0;
    int cycleCount = 0;
    std::string targetSkillName, targetSkillDesc;
    bool cmptAni = false;
    SkillRPPtr rolled;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // One frame of the spin after realDt seconds of real time.
    void Step(float realDt);
    // Takes the rolled perk: whichAM 0 the normal variant, 1 the ad variant.
    void OnClickSkill(int whichAM);
    // The ad box's press: a rewarded ad, then the ad variant.
    void OnClickAd();

    // The strip's local position (the widget position when it has one).
    Vec3 LocalPos() const;
    static Vec3 LocalPosOf(GameObject* go);
    void SetLocalPos(const Vec3& p);

  private:
    void Setup();
    void BlendToward(GameObject* child);
    void Finish();
    bool originSet_ = false;
    bool emptyClose_ = false;
};

}  // namespace qv
