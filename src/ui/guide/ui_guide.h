#pragma once
// UIGuide: the first-time guide's overlay. It darkens the screen around a
// rectangular hole over the widget of a GuideUI mark, shows the mark's tip and
// a hand hint (tapping or sliding), and remembers each step once its overlay
// has been shown and hidden, so no step shows twice.
//
// The component sits on an always-active full-screen object; `view` is the
// part that shows and hides. The hole closes in from InitSize (larger than
// the screen) onto the widget over 2/3 s of real time. The four dark panels
// sit on the hole's edges. They only darken: presses go through them, so a
// hole that misses its widget (or a guided fight) never locks the player out.
// A delayed show (the mark's `ds`) waits in real time and is cancelled when
// its mark hides before the delay ends.
//
// Lifetime: one object on the launcher canvas; `inst` is the last one made
// (a second one logs and replaces the first). Threading: main thread only.
#include <string>
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

class GuideUI;
class Text;

class UIGuide : public Component {
  public:
    QV_COMPONENT(UIGuide)
    static UIGuide* inst;

    Ref<GameObject> view;        // what shows and hides
    Ref<GameObject> mask;        // the moving hole frame
    Ref<GameObject> l, r, u, d;  // dark panels left, right, above, below the hole
    Ref<GameObject> sideEff;     // highlight frame around the hole
    Ref<GameObject> tip;         // tip text widget (its parent is the tip panel)
    Ref<GameObject> tapAni;      // tapping hand
    std::vector<std::string> tapAniFrames;
    Ref<GameObject> tapMove;  // sliding hand

    int CurIdx = -1, CurStep = 0;
    // Starting hole size: the reference screen x 1.1.
    Vec2 InitSize{1188, 2112};
    Vec2 OriginPos{0, 0};
    Vec2 TargetPos{0, 0}, TargetSize{0, 0};
    float lerpt = -1;
    float tapMoveLerp = 0;

    UIGuide();
    ~UIGuide() override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    // Shows the overlay for mark `g` (nothing when the mark's object has no
    // rectangle or its step is done).
    static void Show(GuideUI& g);
    // Target hole size and position (overlay units, origin at its centre);
    // an empty tip hides the tip panel. After `ds` real seconds (when > 0) or
    // at once, the overlay shows and the hole starts closing in.
    void Show(Vec2 tsize, Vec2 cpos, const std::string& tiptxt, float ds);
    // Mark `g` was hidden: hides the overlay (and drops a delayed show) when
    // it is on display for that mark.
    static void HideFor(GuideUI& g);
    // Hides the overlay; a step that was on display counts as done.
    static void Hide();
    // Hides the sliding hand.
    static void HideTapMove();
    // Replaces the tip text (the panel shows for a non-empty text).
    static void SetTip(const std::string& text);

    static bool Visible();
    // A delayed show is waiting.
    bool pending() const { return pendingAt_ >= 0; }

  private:
    void Layout(Vec2 holeSize);
    void SetTipText(const std::string& text);
    void Open();
    // Its place among its canvas's screens for a mark (see Stack in the .cpp).
    void Stack(GameObject* mark, bool dim);
    Ref<GuideUI> shownRef_;
    Ref<GameObject> homeNext_;  // the screen after it as the scene made it
    double pendingAt_ = -1;
    bool originSet_ = false;
};

}  // namespace qv
