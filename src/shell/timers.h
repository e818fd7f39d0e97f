#pragma once
// Small timer components on the engine's (game) clock: they stop while the
// game's time is frozen.
#include <functional>

#include "platform/core/field_visitor.h"

namespace qv {

class Timer : public Component {
  public:
    QV_COMPONENT(Timer)
    using VoidFunc = std::function<void(Timer*)>;
    VoidFunc mTimeCB, mRepeatTimeCB;

    // Calls cb(timer) once after t seconds.
    void OnTime(float t, VoidFunc cb);
    // Calls cb(timer) after `delay` seconds, then every `repeatInterval`.
    void OnTime(float delay, float repeatInterval, VoidFunc cb);
    void CancelAllTimes();

  private:
    static constexpr int kOnce = 1, kRepeat = 2;
};

// Destroys its object `life` seconds after the object first becomes active.
class TimerDestroy : public Component {
  public:
    QV_COMPONENT(TimerDestroy)
    float life = 0.1f;
    void Fields(FieldVisitor& v) override { v.Field("life", life); }
    void OnEnable() override;
    static void CheckObj(GameObject* go, float life);
    static void CheckObjNot2Pool(GameObject* go, float life) { CheckObj(go, life); }

  private:
    bool armed_ = false;
};

// Hides its object `time` seconds after each time it becomes active.
class TimerHide : public Component {
  public:
    QV_COMPONENT(TimerHide)
    float time = 1;
    void Fields(FieldVisitor& v) override { v.Field("time", time); }
    void OnEnable() override;
};

}  // namespace qv
