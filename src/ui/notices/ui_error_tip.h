#pragma once
// UIErrorTip: the short error tip. Showing it plays its rise ("UpMove"): the
// tip moves up by `riseDistance` canvas units over `riseTime` seconds, then
// hides. It is drawn over everything else on its canvas, and starts below the
// middle of the screen so that its rise stays clear of dialog titles. The rise
// counts real time, so a tip shown while the game is paused still goes away.
// A tip requested while one is up only replaces the text.
// Lifetime: one tip object in the launcher scene, reached through `inst` (set
// in the constructor). Threading: main thread only.
#include <functional>
#include <string>

#include "platform/core/field_visitor.h"
#include "platform/core/routine.h"
#include "platform/core/signal.h"

namespace qv {

class UIErrorTip : public Component {
  public:
    QV_COMPONENT(UIErrorTip)
    static UIErrorTip* inst;

    Ref<GameObject> errTex;    // the text widget
    float riseTime = 1.2f;     // seconds of the rise
    float riseDistance = 160;  // canvas units

    // Error code of "not enough diamonds": on the main menu it opens the
    // buy-diamonds prompt instead of a tip.
    static constexpr int kNoDiamonds = 13;

    static void onErrTip(const std::string& desc);
    // Every tip asked for, shown or not (there may be no tip widget yet).
    // Test hooks, as shownCode: the tip shows itself, only tests listen.
    static Signal<const std::string&> shown;
    // Every tip asked for by code.
    static Signal<int> shownCode;
    static void onErrTip(int errc);
    static bool Visible();
    void Hide();

    // Seconds the current rise has run (for the window and for tests).
    float riseElapsed() const { return elapsed_; }

    UIErrorTip();
    ~UIErrorTip() override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    Routine Rise();
    void PlaceAt(float up);
    Vec2 home_{0};
    Vec3 homeLocal_{0};
    float elapsed_ = 0;
};

}  // namespace qv
