/*
 * Maps one pointer, or the held keys, to a begin, move and leave step that draw the stick and
 * switch the hero's action. Each step of the hero stick first runs the JoyStick step for the
 * widgets, then acts on the hero if the switch is on. The walk direction and last movement saved
 * while moving decide at release whether he rolls, and which way. Positions are measured from
 * touchPos, so a begin has to come before a move or leave.
 */
#include "battle/hud/joystick.h"

#include "battle/hud/hud_math.h"
#include "combat/actions/act_auto_atk.h"
#include "combat/actions/act_scroll.h"
#include "combat/actions/act_walk.h"
#include "combat/actor/actor.h"
#include "platform/ui/keyboard_stick.h"
#include "platform/ui/rect_transform.h"
#include "shell/main.h"

namespace qv {

// ---- SingleTouch ----

bool SingleTouch::ToLocal(Vec2 screen, Vec2& out) const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return false;
    return rt->ScreenToLocal(screen, out);
}

void SingleTouch::OnPointerDown(const PointerData& e) {
    if (touching()) return;  // one finger steers; others are ignored
    Vec2 p;
    if (!ToLocal(e.position, p)) return;
    touchId_ = e.pointerId;
    lastPos_ = p;
    onTouchBegin(p);
}

void SingleTouch::OnDrag(const PointerData& e) {
    if (e.pointerId != touchId_) return;
    Vec2 p;
    if (!ToLocal(e.position, p)) return;
    lastPos_ = p;
    onTouchMove(p, e.delta);
}

void SingleTouch::OnPointerUp(const PointerData& e) {
    if (e.pointerId != touchId_) return;
    // The id is cleared before the leave step, so touching() is already false there; if the
    // release point cannot be mapped, the last mapped one is used.
    touchId_ = kNone;
    Vec2 p;
    if (ToLocal(e.position, p)) lastPos_ = p;
    onTouchLeave(lastPos_);
}

void SingleTouch::OnDisable() {
    touchId_ = kNone;
}

// ---- JoyStick ----

void JoyStick::Fields(FieldVisitor& v) {
    v.Field("ui", ui);
    v.Field("uiCenter", uiCenter);
}

void JoyStick::Awake() {
    if (auto* b = ui.get()) b->gameObject()->SetActive(false);
}

void JoyStick::onTouchBegin(Vec2 pos) {
    touchPos = pos;
    if (auto* b = ui.get()) {
        b->anchoredPosition = pos;
        b->gameObject()->SetActive(true);
    }
    if (auto* k = uiCenter.get()) k->anchoredPosition = Vec2(0);
}

void JoyStick::onTouchMove(Vec2 pos, Vec2) {
    auto* b = ui.get();
    auto* k = uiCenter.get();
    if (!b || !k) return;
    k->anchoredPosition =
        hud::KnobOffset(pos - touchPos, b->sizeDelta.x, k->sizeDelta.x, k->anchoredPosition);
}

void JoyStick::onTouchLeave(Vec2) {
    if (auto* b = ui.get()) b->gameObject()->SetActive(false);
}

// ---- JoyStickPlayerMove ----

JoyStickPlayerMove* JoyStickPlayerMove::inst = nullptr;
namespace {
// The stick's switch: JoyStickPlayerMove's alone to write.
bool gStickEnabled = true;
}  // namespace

const bool& JoyStickPlayerMove::Enable = gStickEnabled;

void JoyStickPlayerMove::SetEnable(bool on) {
    gStickEnabled = on;
}

JoyStickPlayerMove::JoyStickPlayerMove() {
    inst = this;
}

JoyStickPlayerMove::~JoyStickPlayerMove() {
    // A newer stick may have taken over inst, so only the current holder clears it.
    if (inst == this) inst = nullptr;
}

void JoyStickPlayerMove::Fields(FieldVisitor& v) {
    JoyStick::Fields(v);
    v.Field("keyOrigin", keyOrigin);
    v.Field("keyReach", keyReach);
}

bool JoyStickPlayerMove::CanSteerFrom(const Actor& a) {
    AAction* cur = a.curAction.get();
    // Having no current action counts as free to steer.
    if (!cur) return true;
    return dynamic_cast<ActIdle*>(cur) || dynamic_cast<ActAutoAtk*>(cur) ||
           dynamic_cast<ActWalk*>(cur);
}

bool JoyStickPlayerMove::CanScrollAction(const Actor& a, Vec2 lpos) const {
    const Main* m = Main::inst;
    const float angryMax = m ? m->ScrollAngryMax : 100.f;
    const float minDelta = m ? m->DeltaScrollAction : 0.1f;
    const float minLen = m ? m->LengthScrollAction : 5.f;
    if (!(a.CurScrollAngry >= angryMax)) return false;
    // minDelta is compared with the squared movement, so the default 0.1 needs a delta about 0.32
    // long, while minLen is squared first and stays a plain distance of 5. The negated tests also
    // turn NaN down.
    if (!(glm::dot(lastDelta, lastDelta) >= minDelta)) return false;
    const Vec2 v = lpos - touchPos;
    return glm::dot(v, v) >= minLen * minLen;
}

void JoyStickPlayerMove::onTouchBegin(Vec2 pos) {
    JoyStick::onTouchBegin(pos);
    lastDelta = Vec2(0);
    mdir = Vec3(0);
    Actor* h = Actor::Hero();
    if (!Enable || !h || !CanSteerFrom(*h)) return;
    // He enters the walk with no direction and gets one from the first move that is long enough.
    ActWalk* w = h->EnterAction<ActWalk>();
    if (w) w->mdir = Vec3(0);
}

void JoyStickPlayerMove::onTouchMove(Vec2 pos, Vec2 delta) {
    JoyStick::onTouchMove(pos, delta);
    Actor* h = Actor::Hero();
    if (!Enable || !h) return;
    auto* w = dynamic_cast<ActWalk*>(h->curAction.get());
    if (!w) return;
    const Vec2 v = pos - touchPos;
    const Vec3 d(v.x, 0, v.y);
    // A stick at its starting point has no direction to normalize; returning here keeps the last
    // walk direction and lastDelta.
    if (glm::dot(d, d) < 1e-5f) return;
    w->mdir = glm::normalize(d);
    lastDelta = delta;
    mdir = w->mdir;
}

void JoyStickPlayerMove::onTouchLeave(Vec2 pos) {
    JoyStick::onTouchLeave(pos);
    Actor* h = Actor::Hero();
    if (!Enable || !h || !CanSteerFrom(*h)) return;
    if (CanScrollAction(*h, pos)) {
        ActScroll* s = h->EnterAction<ActScroll>();
        if (s) s->mdir = mdir;
    } else {
        h->EnterAction<ActAutoAtk>();
    }
}

void JoyStickPlayerMove::Update() {
    // The keys act as a finger at keyOrigin pushed toward the held direction;
    // a real touch takes precedence.
    if (touching()) return;
    const Vec2 k = input::KeyboardStick();
    const bool held = glm::dot(k, k) > 0;
    if (held) {
        const Vec2 pos = keyOrigin + k * keyReach;
        if (!keyActive_) {
            keyActive_ = true;
            lastPos_ = keyOrigin;
            onTouchBegin(keyOrigin);
        }
        // With k = (1, 0) and the default origin and reach, the first frame gives pos (160, -520)
        // and a delta of (160, 0). While the same keys stay down the next delta is (0, 0), so a
        // later release fails the flick test.
        onTouchMove(pos, pos - lastPos_);
        lastPos_ = pos;
    } else if (keyActive_) {
        keyActive_ = false;
        onTouchLeave(lastPos_);
    }
}

void JoyStickPlayerMove::OnDisable() {
    // Hidden mid-touch (the screen closes): the stick lets go and a walking
    // hero stops, but no action is forced on him outside the fight.
    const bool wasSteering = touching() || keyActive_;
    // wasSteering is taken before this call because the call clears the touch id. The base
    // onTouchLeave below is named explicitly to hide the stick without running the override, which
    // could enter an action.
    SingleTouch::OnDisable();
    keyActive_ = false;
    JoyStick::onTouchLeave(lastPos_);
    if (!wasSteering) return;
    if (Actor* h = Actor::Hero())
        if (auto* w = dynamic_cast<ActWalk*>(h->curAction.get())) w->mdir = Vec3(0);
}

}  // namespace qv
