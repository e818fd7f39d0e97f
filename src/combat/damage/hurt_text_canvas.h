#pragma once
// HurtTextCanvas: shows hit numbers over units. Numbers queue per unit (a
// ring of 20) and are paced: one at once when a unit's queue was empty and
// its last number is more than 0.2 s of real time old, then at most three
// per unit every 0.2 s, skipping a unit whose last number is under 0.16 s
// old. A number starts over the unit's bar (the hero's higher and to his
// side, off his body), each one to another side in a fixed scatter, and a
// quick run of them stacks up the screen. It also holds the hp bar
// templates units copy.
// Lifetime: one canvas in the battle scene; `inst` is the last one made. A
// drawn run that has none makes one in the scene with the first hit.
// The list of units with waiting numbers is shared and outlives scenes.
// Threading: main thread only.
#include <string>
#include <vector>

#include "combat/damage/hurt_damage_pool.h"
#include "platform/core/field_visitor.h"

namespace qv {

class Actor;
class HpBar;

class HurtTextCanvas : public Component {
  public:
    QV_COMPONENT(HurtTextCanvas)
    using damage = HurtDamage;
    using damagepool = HurtDamagePool;

    static HurtTextCanvas* inst;
    static std::vector<Ref<Actor>> actors;
    static constexpr float showHurtInterval = 0.2f;
    static constexpr float kMinGap = 0.16f;
    // Where a number starts (world units): above the unit's bar (the hero's
    // higher and to his right), scattered sideways over kScatterWidth, and
    // kStackStep higher for each number shown within kStackWindow seconds of
    // the last, up to kMaxStack.
    static constexpr float kHeadLift = 0.35f, kHeroLift = 0.7f, kHeroAside = 0.7f;
    static constexpr float kScatterWidth = 1.4f, kStackStep = 0.32f;
    static constexpr double kStackWindow = 0.45;
    static constexpr int kMaxStack = 4;

    // Text templates (red, orange, green) and bar templates.
    Ref<GameObject> red, cheng, green;
    Ref<GameObject> hpSlider, hpSliderHero, rollSliderHero, heroDummySlider;
    // Numbers shown since the canvas started (statistics and tests).
    int shownCount = 0;

    HurtTextCanvas();
    ~HurtTextCanvas() override;
    void Fields(FieldVisitor& v) override;
    void Start() override;

    // Queues the outcome of a hit at world point spos on behit.
    static void show(Actor* behit, const damageshow& d, const Vec3& spos);
    // Where a unit's heal numbers start: its hp anchor, or just over its
    // head when its template names none (never the world's origin).
    static Vec3 overHead(const Actor& a);
    // Bars: copies of the templates (a plain bar when a template or the
    // canvas is missing).
    static HpBar* cloneHpSlider(int type);
    static HpBar* cloneRollSliderRoll();
    static HpBar* cloneHeroDummySlider();
    static void destroyHpSlider(HpBar* s);

    void showTick();
    // Shows the oldest waiting number of a, moved `offset` along the camera's
    // right on top of its scatter; false when none was shown.
    bool showOne(Actor* a, float offset);
};

// One floating number: rises with yOffset (animated by its template) and is
// destroyed `time` seconds after it starts. It draws itself as a world text
// in its colour that drifts up and fades over its last half second; a
// critical hit's number is larger, lemon yellow, and pops: it swells to kPopPeak
// times its size within kPopRise seconds, then settles to kCritSize.
class HurtText : public Component {
  public:
    QV_COMPONENT(HurtText)
    static constexpr float kPopRise = 0.1f, kPopSettle = 0.32f;
    static constexpr float kPopPeak = 1.9f, kCritSize = 1.3f;
    static constexpr float kFontSize = 40;
    float yOffset = 0;
    std::string ptext;
    std::string color;  // "red", "cheng" or "green"
    bool crit = false;
    float speed = 2.3f;
    float time = 1.8f;
    Vec3 prePos{0};
    // Size of the drawn number against a plain one's, `age` seconds after it
    // appeared.
    static float Scale(bool crit, float age);
    float age() const { return age_; }
    void Fields(FieldVisitor& v) override {
        v.Field("yOffset", yOffset);
        v.Field("speed", speed);
        v.Field("time", time);
    }
    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    void Draw();
    float age_ = 0;
};

}  // namespace qv
