#pragma once
// The on-screen stick. SingleTouch turns the presses, drags and releases of
// one pointer on its touch area into onTouchBegin / onTouchMove /
// onTouchLeave with positions in the touch area's local canvas units
// (origin at its centre). JoyStick shows the stick base where the touch
// began and moves the knob inside it. JoyStickPlayerMove steers the hero:
// a touch puts him into ActWalk, moving steers the walk direction, a release
// sends him back to ActAutoAtk, or into the dodge roll (ActScroll) on a
// quick flick with a full dash gauge. The arrow keys and W A S D drive the
// same three steps.
//
// The hero is only switched from standing, auto-attack or walking: a touch
// or release while he is frozen, knocked back, rolling or dying leaves his
// action alone.
// Lifetime: components of the battle screen's stick object.
// Threading: main thread only.
#include "platform/core/field_visitor.h"
#include "platform/ui/pointer.h"

namespace qv {

class Actor;
class RectTransform;

class SingleTouch : public Component,
                    public PointerDownHandler,
                    public PointerUpHandler,
                    public DragHandler {
  public:
    virtual void onTouchBegin(Vec2 pos) {}
    virtual void onTouchMove(Vec2 pos, Vec2 delta) {}
    virtual void onTouchLeave(Vec2 pos) {}

    void OnPointerDown(const PointerData& e) override;
    void OnPointerUp(const PointerData& e) override;
    void OnDrag(const PointerData& e) override;
    // A drop on the stick does nothing.

    // The pointer holding the stick, or kNone.
    static constexpr int kNone = -1000;
    int touchId() const { return touchId_; }
    bool touching() const { return touchId_ != kNone; }
    void OnDisable() override;

  protected:
    // A screen point in the touch area's local units; false when the area
    // cannot map it (zero scale).
    bool ToLocal(Vec2 screen, Vec2& out) const;
    Vec2 lastPos_{0};

  private:
    int touchId_ = kNone;
};

class JoyStick : public SingleTouch {
  public:
    QV_COMPONENT(JoyStick)
    Ref<RectTransform> ui;        // the stick base
    Ref<RectTransform> uiCenter;  // the knob, a child of the base
    Vec2 touchPos{0};

    void onTouchBegin(Vec2 pos) override;
    void onTouchMove(Vec2 pos, Vec2 delta) override;
    void onTouchLeave(Vec2 pos) override;
    void Awake() override;
    void Fields(FieldVisitor& v) override;
};

class JoyStickPlayerMove : public JoyStick {
  public:
    QV_COMPONENT(JoyStickPlayerMove)
    static JoyStickPlayerMove* inst;
    // Off while the hero dies; on again on revive, when an NPC talk closes
    // and when leaving the chapter. Read-only; set through SetEnable.
    static const bool& Enable;
    static void SetEnable(bool on);
    Vec2 lastDelta{0};
    Vec3 mdir{0};
    // Where a keyboard steer begins (touch-area units) and how far the keys
    // push the virtual finger.
    Vec2 keyOrigin{0, -520};
    float keyReach = 160;

    JoyStickPlayerMove();
    ~JoyStickPlayerMove() override;

    void onTouchBegin(Vec2 pos) override;
    void onTouchMove(Vec2 pos, Vec2 delta) override;
    void onTouchLeave(Vec2 pos) override;
    void Update() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

    // A flick: full dash gauge, a last movement of at least
    // DeltaScrollAction and a stick pushed LengthScrollAction or further.
    bool CanScrollAction(const Actor& a, Vec2 lpos) const;
    // Standing, auto-attacking or walking: the only actions the stick may
    // replace.
    static bool CanSteerFrom(const Actor& a);
    bool keyboardActive() const { return keyActive_; }

  private:
    bool keyActive_ = false;
};

}  // namespace qv
