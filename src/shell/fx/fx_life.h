#pragma once
// FxLife: the root of a passing effect (a template under Prefabs/eff/fx).
// Each time the effect is shown it counts `life` seconds of game time, fades
// the effect's meshes out over that time while they grow to `grow` times
// their size (keeping up with the object it follows, if any), and then
// hides the effect so its player can show it again.
// Lifetime: a component of the effect's root.
// Threading: main thread only.
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

class FxLife : public Component {
  public:
    QV_COMPONENT(FxLife)
    float life = 0.5f;
    float grow = 1;
    // While set and alive, the effect stays where this object stands.
    Ref<GameObject> follow;
    void Fields(FieldVisitor& v) override {
        v.Field("life", life);
        v.Field("grow", grow);
    }
    void OnEnable() override;
    void Update() override;
    // Seconds since it was last shown.
    float age() const { return age_; }

  private:
    struct Part {
        Ref<GameObject> go;
        Vec3 scale;
    };
    void Capture();
    void Paint();
    float age_ = 0;
    std::vector<Part> parts_;
};

}  // namespace qv
