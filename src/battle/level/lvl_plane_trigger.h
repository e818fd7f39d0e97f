#pragma once
// LvlPlaneTrigger: the flying carrier on a level's "feiji" child. It carries
// the hero in (hidden, seated at its "_ppos_" child), drives the camera
// behind its seat while the flight clip plays and drops him at the clip's
// "OnDrop" event, which enters the level. Its seat (flyTrigger) is a trigger
// volume: the hero walking in while no fight is on starts the flight. From
// the second start of a chapter on, the battle screen's skip button jumps
// the clip to the drop.
// The carrier flies from `flyFrom` (an offset to its rest place) to its rest
// place over the clip.
// Lifetime: a component on the layout's carrier object; `Activing` is a weak
// handle to the carrier in flight. Threading: main thread only.
#include <string>

#include "platform/core/field_visitor.h"

namespace qv {

class Animation;

class LvlPlaneTrigger : public Component {
  public:
    QV_COMPONENT(LvlPlaneTrigger)
    Ref<Animation> ani;
    Ref<GameObject> flyTrigger;
    std::string clip = "fly";
    Vec3 flyFrom{0, 6, -14};
    bool bdrop = false;
    float camPreRotX = 0;
    bool bRsetCamRot2GameView = false;
    float bResetTime = 0;
    bool isJumped = false;
    Vec3 OnDropCamEulerAngles{0};
    static Ref<LvlPlaneTrigger> Activing;

    void Fields(FieldVisitor& v) override {
        v.Field("flyTrigger", flyTrigger);
        v.Field("clip", clip);
        v.Field("flyFrom", flyFrom);
    }
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnAnimEvent(std::string_view name) override;

    void StartPlay(bool adjCamDir);
    void Skip();
    void OnDrop();
    void OnShowPlayer();
    void OnSeatEnter(GameObject& other);

    static constexpr float kCamUp = 4.f, kCamBack = 10.75f;

  private:
    void PlaceCamBehindSeat(bool snap, float t);
    Vec3 rest_{0};
    bool flying_ = false;
};

// Forwards the seat's trigger events to its carrier.
class LvlPlaneSeat : public Component {
  public:
    QV_COMPONENT(LvlPlaneSeat)
    Ref<LvlPlaneTrigger> plane;
    void OnTriggerEnter(GameObject& other) override {
        if (LvlPlaneTrigger* p = plane.get()) p->OnSeatEnter(other);
    }
};

}  // namespace qv
