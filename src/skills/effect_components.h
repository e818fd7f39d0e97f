#pragma once
// Components that effect templates carry: delayed sub-effects, turning,
// turning on real time, a shake, and the growing warning of a skill.
// Lifetime: owned by their objects. Threading: main thread only.
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

// Shows each listed sub-effect exactly while delay_play <= elapsed <=
// delay_stop, the elapsed time restarting whenever the holder becomes active.
class DelayPlaySubEffect : public Component {
  public:
    QV_COMPONENT(DelayPlaySubEffect)
    struct SubEffect {
        Ref<GameObject> effect;
        float delay_play = 0, delay_stop = 0;
        float elapsed = 0;
        bool bShow = false;
    };
    std::vector<SubEffect> allSubEffect;
    // Data: the sub-effects as parallel lists (object, show from, show until),
    // turned into allSubEffect when the holder is created.
    std::vector<Ref<GameObject>> effects;
    std::vector<float> delay_play, delay_stop;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Apply();
};

// One frame's turn of a spinning object, kept while the step stays the same
// (a steady speed at a steady frame time), so it is not rebuilt each frame.
struct TurnStep {
    Vec3 by{0};  // degrees about x, y, z
    Quat turn = QuatIdentity();
    bool valid = false;
};

// Turns by Speed (degrees per second) on game time; FadeStop slows it down
// by StopSpeed per second to a stop, then it switches itself off.
class Rotate : public Component {
  public:
    QV_COMPONENT(Rotate)
    float SpeedX = 0, SpeedY = 0, SpeedZ = 0;
    float StopSpeed = 20;
    void Fields(FieldVisitor& v) override {
        v.Field("SpeedX", SpeedX);
        v.Field("SpeedY", SpeedY);
        v.Field("SpeedZ", SpeedZ);
        v.Field("StopSpeed", StopSpeed);
    }
    void Update() override;
    void FadeStop() { fading_ = true; }

  private:
    bool fading_ = false;
    TurnStep step_;
};

// Turns like Rotate but on real time, so it keeps turning in slow motion and pause.
class EffectRotate : public Component {
  public:
    QV_COMPONENT(EffectRotate)
    float SpeedX = 0, SpeedY = 0, SpeedZ = 0;
    void Fields(FieldVisitor& v) override {
        v.Field("SpeedX", SpeedX);
        v.Field("SpeedY", SpeedY);
        v.Field("SpeedZ", SpeedZ);
    }
    void Update() override;

  private:
    TurnStep step_;
};

// From its start, jitters the object by a random offset of up to `offset`
// scaled by cos(a + 180), a falling from 360 to 0 with game time (radians).
class Shake : public Component {
  public:
    QV_COMPONENT(Shake)
    float offset = 0.1f;
    float speed = 1;  // not read
    void Fields(FieldVisitor& v) override {
        v.Field("offset", offset);
        v.Field("speed", speed);
    }
    void Start() override { a_ = 360.f; }
    void Update() override;

  private:
    float a_ = 360.f;
};

// A warning effect that stretches to its full length (z scale) in 0.5 s.
class SkillYujingEff : public Component {
  public:
    QV_COMPONENT(SkillYujingEff)
    float scaleZ = 1;
    float t = 0;
    void Play();
    void Update() override;
};

}  // namespace qv
