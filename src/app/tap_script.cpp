/*
 * Plays a list of named steps (taps, drags, holds, swipes, keys) as pointer and key input, finding
 * each widget by its path in the live object tree. Step, called once a frame, first lets go of a
 * held key, then sends what is due in plan_, and only with plan_ empty counts down to the next
 * step. Drags and swipes are laid out in plan_ as events with frame delays; taps and keys go out
 * at once. A step whose widget is not found ends the script.
 */
#include "app/tap_script.h"

#include <iostream>

#include "platform/core/charconv.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "shell/main.h"
#include "ui/notices/ui_error_tip.h"

namespace qv {

namespace {
// Accepts null. Both searches test it before going down, so a hidden parent rules out everything
// under it.
bool Shown(GameObject* g) {
    return g && g->activeInHierarchy() && !g->destroyed();
}

std::string PathOf(GameObject* g) {
    std::string p = g->name();
    for (GameObject* u = g->parent(); u; u = u->parent()) p = u->name() + "/" + p;
    return p;
}

// The match must begin at a whole name: "OK" fits "Menu/OK" but not "Menu/BOOK". Testing for equal
// sizes first keeps the index from going below zero.
bool EndsWith(const std::string& path, const std::string& name) {
    if (path.size() < name.size()) return false;
    if (path.compare(path.size() - name.size(), name.size(), name) != 0) return false;
    return path.size() == name.size() || path[path.size() - name.size() - 1] == '/';
}

// Any shown widget whose path ends with the name, depth first.
GameObject* FindWidget(GameObject* root, const std::string& name) {
    if (!Shown(root)) return nullptr;
    if (root->GetComponent<RectTransform>() && EndsWith(PathOf(root), name)) return root;
    for (GameObject* c : root->children())
        if (GameObject* f = FindWidget(c, name)) return f;
    return nullptr;
}

// Corners 0 and 2 are opposite, so their midpoint is the centre. `g` must have a RectTransform,
// which FindWidget makes sure of.
Vec2 CentreOf(GameObject* g) {
    auto* rt = g->GetComponent<RectTransform>();
    Vec2 c[4];
    rt->GetCanvasCorners(c);
    return ui::CanvasToScreen((c[0] + c[2]) * 0.5f, ui::ReferenceOf(rt));
}

// Like FindWidget, but only a Button or Toggle will do; a label of the same name is passed over
// and the search goes on below it.
GameObject* Find(GameObject* root, const std::string& name) {
    if (!Shown(root)) return nullptr;
    if ((root->GetComponent<Button>() || root->GetComponent<Toggle>()) &&
        EndsWith(PathOf(root), name))
        return root;
    for (GameObject* c : root->children())
        if (GameObject* f = Find(c, name)) return f;
    return nullptr;
}
}  // namespace

TapScript::TapScript(std::vector<std::string> names)
    : names_(std::move(names)), tips_(UIErrorTip::shown.Scoped([](const std::string& text) {
          std::cout << "tip: " << text << std::endl;
      })) {}

// "drag:A>B" presses on A and lets go on B; "hold:A>B" never queues the Up, so the pointer stays
// down.
bool TapScript::PlanDrag(const std::string& step) {
    const bool hold = step.rfind("hold:", 0) == 0;
    // Both prefixes are five characters long.
    const std::string pair = step.substr(5);
    const size_t gt = pair.find('>');
    const std::string from = pair.substr(0, gt),
                      to = gt == std::string::npos ? "" : pair.substr(gt + 1);
    GameObject *a = nullptr, *b = nullptr;
    for (GameObject* r : Engine::Get().Roots()) {
        if (!a) a = FindWidget(r, from);
        if (!b) b = FindWidget(r, to);
    }
    if (!a || !b || from.empty() || to.empty()) {
        std::cout << "tap: no shown widget " << (a ? to : from) << std::endl;
        return false;
    }
    const Vec2 pa = CentreOf(a), pb = CentreOf(b);
    // Each delay counts from the event before. The pointer rests kHoldFrames on A before the first
    // move, then moves every frame; the last move has i = kMoveFrames, a fraction of 1, and lands
    // on B. Both points are fixed now, even if the widgets move later.
    plan_.push_back({0, {PointerEvent::Down, kPointer, pa}});
    for (int i = 1; i <= kMoveFrames; ++i)
        plan_.push_back(
            {i == 1 ? kHoldFrames : 1,
             {PointerEvent::Move, kPointer, pa + (pb - pa) * (float(i) / float(kMoveFrames))}});
    if (!hold) plan_.push_back({1, {PointerEvent::Up, kPointer, pb}});
    std::cout << "tap: " << (hold ? "hold " : "drag ") << PathOf(a) << " > " << PathOf(b)
              << std::endl;
    return true;
}

// "List@-120" is a swipe: text before the last "@" and a complete number after it. Anything else,
// such as "List@x", is not.
bool TapScript::IsSwipe(const std::string& step) {
    const auto at = step.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == step.size()) return false;
    float dx = 0;
    auto r = num::from_chars(step.data() + at + 1, step.data() + step.size(), dx);
    return r.ec == std::errc() && r.ptr == step.data() + step.size();
}

// Call only when IsSwipe holds, as the number's parse is not checked again here. The distance is
// added after the conversion to screen coordinates, so it is in those.
bool TapScript::PlanSwipe(const std::string& step) {
    const auto at = step.rfind('@');
    const std::string name = step.substr(0, at);
    float dx = 0;
    num::from_chars(step.data() + at + 1, step.data() + step.size(), dx);
    GameObject* a = nullptr;
    for (GameObject* r : Engine::Get().Roots())
        if ((a = FindWidget(r, name))) break;
    if (!a) {
        std::cout << "tap: no shown widget " << name << std::endl;
        return false;
    }
    const Vec2 pa = CentreOf(a), pb = pa + Vec2(dx, 0);
    plan_.push_back({0, {PointerEvent::Down, kPointer, pa}});
    for (int i = 1; i <= kMoveFrames; ++i)
        plan_.push_back(
            {1, {PointerEvent::Move, kPointer, pa + (pb - pa) * (float(i) / float(kMoveFrames))}});
    plan_.push_back({1, {PointerEvent::Up, kPointer, pb}});
    std::cout << "tap: swipe " << PathOf(a) << " by " << dx << std::endl;
    return true;
}

bool TapScript::Step() {
    // Done before the returns below, so a key pressed by the last step is let go too.
    if (heldKey_ >= 0) {
        // A key pressed by the script is let go the frame after.
        input::SetKey(Key(heldKey_), false);
        heldKey_ = -1;
    }
    if (done() || Main::startupState != 0) return true;
    if (!plan_.empty()) {
        // A delay of 3 returns twice and sends on the third frame. Events with no delay of their
        // own follow in the same frame.
        if (--plan_.front().frames > 0) return true;
        do {
            input::Push(plan_.front().ev);
            plan_.pop_front();
        } while (!plan_.empty() && plan_.front().frames <= 0);
        return true;
    }
    if (next_ >= names_.size()) return true;
    if (--wait_ > 0) return true;
    wait_ = kFramesApart;
    const std::string& name = names_[next_];
    if (name == "key:back" || name == "key:escape") {
        const Key k = name == "key:back" ? Key::Back : Key::Escape;
        std::cout << "tap: " << name << std::endl;
        input::SetKey(k, true);
        heldKey_ = int(k);
        ++next_;
        return true;
    }
    if (name.rfind("drag:", 0) == 0 || name.rfind("hold:", 0) == 0 || IsSwipe(name)) {
        if (!(IsSwipe(name) ? PlanSwipe(name) : PlanDrag(name))) {
            // Skips all remaining steps, so false is returned once and later calls return true.
            next_ = names_.size();
            return false;
        }
        ++next_;
        return true;
    }
    GameObject* target = nullptr;
    for (GameObject* r : Engine::Get().Roots())
        if ((target = Find(r, name))) break;
    auto* rt = target ? target->GetComponent<RectTransform>() : nullptr;
    if (!rt) {
        std::cout << "tap: no shown button " << name << std::endl;
        next_ = names_.size();
        return false;
    }
    Vec2 c[4];
    rt->GetCanvasCorners(c);
    const Vec2 px = ui::CanvasToScreen((c[0] + c[2]) * 0.5f, ui::ReferenceOf(rt));
    // Down and Up go out in the same frame at the same point, so nothing needs to be queued in
    // plan_.
    input::Push({PointerEvent::Down, kPointer, px});
    input::Push({PointerEvent::Up, kPointer, px});
    std::cout << "tap: " << PathOf(target) << std::endl;
    ++next_;
    return true;
}

}  // namespace qv
