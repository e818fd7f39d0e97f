#pragma once
// Hit-point bars. HpBar is a world-space bar: it holds its fill (0..1) and,
// for the hero's bar, the number text; the renderer draws it as a billboard
// at its object's position. HpSliderAnchor sits on a unit's "hpSlider" child
// and keeps the unit's bar (and the hero's roll-energy bar) filled and
// placed, and its ring on the ground (the hero's outline) shown with them.
// Lifetime: components owned by their objects; the anchor destroys its bars
// when it is destroyed. Threading: main thread only.
#include <string>

#include "combat/attri/attri.h"
#include "platform/core/field_visitor.h"
#include "platform/ui/world_widgets.h"

namespace qv {

class Actor;

// Drawn by the renderer as the world bar it is; `value` and `fill` are the
// unit's view of it, copied to the drawn bar late in each frame.
class HpBar : public WorldBar {
  public:
    QV_COMPONENT(HpBar)
    HpBar() { offset = Vec3(0); }
    // 0 monster, 1 hero, 2 summoned double, 3 roll energy.
    int kind = 0;
    float value = 1;
    std::string text;
    Color fill{0.9f, 0.2f, 0.2f, 1};
    // The fill of a bar of this kind made without a template: the hero's
    // green, his double's lighter green, the roll bar's gold, monsters' red.
    static Color KindFill(int kind);
    void Fields(FieldVisitor& v) override {
        v.Field("kind", kind);
        v.Field("value", value);
        v.Field("fill", fill);
    }
    void LateUpdate() override;
};

class HpSliderAnchor : public Component {
  public:
    QV_COMPONENT(HpSliderAnchor)
    Ref<HpBar> mHpSlider;
    Ref<Actor> mActor;
    bool hpTxt = false;  // the bar shows the number (the hero's bar)
    Ref<HpBar> mRollAngrySlider;
    Ref<UnitMarker> mMarker;  // the unit's ring (and the hero's outline)

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void onUpdate();

    static constexpr float kHeroLift = 1.3f, kUnitLift = 0.1f, kRollBarDrop = 0.7f;

  private:
    void Mark(Actor& a, bool isHero);
    AAttri::MlToken hpToken_, hpmaxToken_;
};

}  // namespace qv
