#pragma once
// Trigger volumes of a chapter layout.
// LvlEnterTrigger: at a level's entrance. The hero walking in while no fight
// is on enters the level (LvlsConfig::EnterLvl with Role::CurLevel), closes
// all gates, hides all arrows, switches its own volume off (each entrance
// fires once per run) and turns the camera to ViewDir over 0.5 s.
// LvlCamDirLerp: any collider walking in turns the camera to `target` over
// 1 s.
// Lifetime: components on layout objects. Threading: main thread only.
#include "platform/core/field_visitor.h"

namespace qv {

// Camera pitch of the current chapter scene (set when the scene loads).
struct LvlCamera {
    static inline float SceneCamRotXAxis = 60.f;
    // The main camera's transform, or nullptr.
    static Transform* Main();
};

class LvlEnterTrigger : public Component {
  public:
    QV_COMPONENT(LvlEnterTrigger)
    Ref<GameObject> ViewDir;
    bool bActive = false;
    Quat camRot = QuatIdentity();
    float time = 0;

    void Fields(FieldVisitor& v) override { v.Field("ViewDir", ViewDir); }
    void OnTriggerEnter(GameObject& other) override;
    void Update() override;

    // No fight is on and `other` belongs to the hero.
    static bool CanTriggerLvl(GameObject& other);
};

class LvlCamDirLerp : public Component {
  public:
    QV_COMPONENT(LvlCamDirLerp)
    Ref<GameObject> target;
    bool bActive = false;
    Quat camRot = QuatIdentity();
    float time = 0;

    void Fields(FieldVisitor& v) override { v.Field("target", target); }
    void OnTriggerEnter(GameObject& other) override;
    void Update() override;
};

}  // namespace qv
