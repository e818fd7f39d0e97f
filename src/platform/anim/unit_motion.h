#pragma once
// The living layer over a unit's clips: it reads which clip its Animation
// plays and moves the parts of the model ("body" children) on top of the
// clip's pose, so every unit breathes while idle, bobs and swings its limbs
// ("arm*" and "leg*" parts) while running, winds up before and recoils after
// an attack (a "string" part, the bow's, draws back and snaps on release),
// flashes white and throws sparks when hit (Flash), and after its "dead" clip has fallen
// fades out and bursts into a puff (when fadeOnDeath). It changes looks
// only: no game state reads what it sets.
// Lifetime: a component of the unit, next to its Animation.
// Threading: main thread only.
#include <string>
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

class Animation;
class MeshRenderer;

class UnitMotion : public Component {
  public:
    QV_COMPONENT(UnitMotion)
    std::string body = "body";
    float breathe = 0.035f;  // share of height the body grows and shrinks
    float swing = 28;        // degrees limbs swing while running
    float windup = 0.12f;    // how far parts pull back before the blow
    bool fadeOnDeath = true;
    Color burstColor{1, 1, 1, 0.9f};

    void Fields(FieldVisitor& v) override {
        v.Field("body", body);
        v.Field("breathe", breathe);
        v.Field("swing", swing);
        v.Field("windup", windup);
        v.Field("fadeOnDeath", fadeOnDeath);
        v.Field("burstColor", burstColor);
    }
    void Start() override;
    void LateUpdate() override;

    // A white flash on every part that fades within a tenth of a second,
    // and a spray of sparks where the blow landed.
    void Flash();
    float flash() const { return flash_; }
    // How far the death has faded the unit (1 whole, 0 gone).
    float fade() const { return fade_; }
    bool burst() const { return burst_; }

  private:
    struct Part {
        Ref<GameObject> go;
        Vec3 pos, scale;
        Quat rot;
        int limb;  // 0 none, +1 / -1 the side a limb swings to first
        bool string;
    };
    void Capture();
    void Pose(float dt);
    void Paint();
    Animation* anim_ = nullptr;
    Ref<GameObject> body_;
    Vec3 bodyScale_{1};
    std::vector<Part> parts_;
    std::vector<MeshRenderer*> meshes_;  // gathered anew for each paint
    float t_ = 0, flash_ = 0, fade_ = 1, deadFor_ = 0;
    bool paintedPlain_ = false;  // the parts were last painted unflashed and unfaded
    bool burst_ = false;
    Ref<GameObject> sparks_;  // made on the first hit, replayed on the next
};

}  // namespace qv
