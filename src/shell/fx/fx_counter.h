#pragma once
// FxCounter: marks a counter of the interface (the coins of the run, the
// experience bar) as the place picked-up things fly to. A flight of its
// `name` starts at a world point, arcs over `time` seconds of game time to
// the counter as a copy of `sprite` `size` canvas units wide, and on arrival
// the counter swells a little and settles.
// Lifetime: a component of the counter's widget; enabled counters list
// themselves. Threading: main thread only.
#include <string>

#include "platform/core/field_visitor.h"

namespace qv {

class FxCounter : public Component {
  public:
    QV_COMPONENT(FxCounter)
    std::string name;  // "coin", "exp"
    std::string sprite;
    Color color{1, 1, 1, 1};
    float size = 56;
    float time = 0.55f;
    bool round = false;  // a plain dot of `color` when there is no sprite
    void Fields(FieldVisitor& v) override {
        v.Field("name", name);
        v.Field("sprite", sprite);
        v.Field("color", color);
        v.Field("size", size);
        v.Field("time", time);
        v.Field("round", round);
    }
    // The first enabled counter of that name in an active object, or nullptr.
    static FxCounter* Find(const std::string& name);
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // A flight arrived: swell and settle.
    void Bump();
    float swell() const { return swell_; }

  private:
    Vec3 rest_{1};
    bool resting_ = true;
    float swell_ = 0;
};

// One flight to a counter, a widget next to the counter in its parent; it
// removes its object on arrival.
class FxFlight : public Component {
  public:
    QV_COMPONENT(FxFlight)
    Vec2 from{0}, to{0};  // anchored positions in the parent
    float time = 0.55f;
    Ref<FxCounter> counter;
    void Update() override;
    float progress() const { return time > 0 ? t_ / time : 1.f; }

  private:
    float t_ = 0;
};

}  // namespace qv
