#pragma once
// WayOnArrow: the way on out of a cleared room, shown when its gate opens.
// Its "chevron*" children (each a group of glowing parts) light one after
// another toward the door, a wave that runs every `period` seconds, each
// rising a little as the wave passes; its "glow*" children (the doorway's
// light) breathe with the wave. Only the look moves: it draws nothing the
// game reads and uses no random numbers.
// Lifetime: owned by its object. Threading: main thread only.
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

class MeshRenderer;

class WayOnArrow : public Component {
  public:
    QV_COMPONENT(WayOnArrow)
    float period = 1.2f;  // seconds for the wave to run to the door
    float lift = 0.12f;   // how far a lit chevron rises toward the door
    void Fields(FieldVisitor& v) override {
        v.Field("period", period);
        v.Field("lift", lift);
    }
    void OnEnable() override;
    void Update() override;

    // How lit chevron `i` of `n` is at `t` seconds: 1 as the wave passes it,
    // falling off behind it (0.45 at the least).
    static float Lit(float t, float period, int i, int n);

  private:
    struct Part {
        Ref<MeshRenderer> mesh;
        Ref<GameObject> group;  // the chevron or glow child it belongs to
        int chevron = -1;       // -1: a glow
        float z = 0;            // its group's resting local z
    };
    void Capture();
    void Paint(float t);
    std::vector<Part> parts_;
    int chevrons_ = 0;
    float t_ = 0;
};

}  // namespace qv
