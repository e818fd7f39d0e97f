#pragma once
// MapSelView: the chapter detail panel and its begin routine. Begin checks
// the chapter and the stamina (one entry's cost, also for a boosted entry),
// loads the chapter scene with the loading bar, starts the chapter run,
// fades the menu out and takes the stamina through the clamping setter:
// twice the cost for the boosted entry (which the "ad" button earns
// through the ad controller), so a boosted entry with one cost in stock
// leaves 0. Where no ad service exists the "ad" button is greyed and a
// press shows why. The chapter's name and description follow a language
// change.
// Lifetime: one panel of the main menu (`inst` set in the constructor); the
// begin routine and the language listener belong to it. Threading: main
// thread only.
#include <string>

#include "platform/core/field_visitor.h"
#include "platform/core/routine.h"
#include "platform/core/signal.h"

namespace qv {

class MapSelView : public Component {
  public:
    QV_COMPONENT(MapSelView)
    static MapSelView* inst;
    static bool AdFire;
    static bool mbCurChpaterHasPassed;
    static float SceneCamRotXAxis;

    Ref<GameObject> FadeCG, map, Desc, Lvls, MapName, lvlLoader, beginBtn, Home, UiEventSender;

    MapSelView();
    ~MapSelView() override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Shows the panel for chapter `key`.
    void Open(int key, const std::string& name, const std::string& sprite);
    // The chapter's name and description again from the chapter table.
    void Relabel();
    void OnAd();
    void OnHome();
    // The begin button; false when the routine refused at once.
    bool OnBegin();
    // Too little stamina: when the next point and a whole entry come back,
    // and a way to buy some.
    void ShowNoStamina();
    bool Loading() const { return loading_; }
    void FadeOut();
    static int Cost();

  private:
    Routine OnEnter(int chapter);
    void Wire();
    bool wired_ = false;
    bool loading_ = false;
    int key_ = 0;
    Connection languageChanged_;
};

}  // namespace qv
