/*
 * Turns each pointer event into handler calls by keeping one Press per pointer id: a down fills it
 * by walking up from the raycast hit, moves may turn it into a drag, and a release removes it and
 * goes through Release. Handlers run in the middle of this and may change presses_, so entries are
 * copied out or looked up again around the calls. Targets are kept as weak handles, and Send skips
 * those that are gone or inactive.
 */
#include "platform/ui/event_system.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_tree.h"

namespace qv {
namespace {
template <class H>
GameObject* FindUp(GameObject* g) {
    for (; g; g = g->parent())
        for (auto& c : g->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return g;
    return nullptr;
}

// Takes the data by value, so the target set here stays out of the caller's copy. Each component
// is checked again right before its call, since an earlier handler may have destroyed or disabled
// it.
template <class H, class F>
void Send(const Ref<GameObject>& target, PointerData d, F&& call) {
    GameObject* g = target.get();
    if (!g || !g->activeInHierarchy()) return;
    d.target = g;
    // Handlers may add or destroy components: collect weak handles first.
    std::vector<Ref<Component>> hs;
    for (auto& c : g->components())
        if (dynamic_cast<H*>(c.get())) hs.emplace_back(c.get());
    for (auto& r : hs)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) call(dynamic_cast<H*>(c), d);
}
double Now() {
    return Engine::Exists() ? Engine::Get().clock().realtimeSinceStartup() : 0;
}

// From `g` up, the first object with an enabled drag handler that wants the
// drag; nullptr when none does.
GameObject* DragTaker(GameObject* g, const PointerData& d) {
    for (; g; g = g->parent()) {
        std::vector<Ref<Component>> hs;
        for (auto& c : g->components())
            if (dynamic_cast<DragHandler*>(c.get())) hs.emplace_back(c.get());
        for (auto& r : hs)
            if (Component* c = r.get(); c && c->isActiveAndEnabled()) {
                PointerData e = d;
                e.target = g;
                if (dynamic_cast<DragHandler*>(c)->WantsDrag(e)) return g;
            }
    }
    return nullptr;
}
}  // namespace

EventSystem::~EventSystem() {
    Uninstall();
}

void EventSystem::Install(Engine& e) {
    Uninstall();
    engine_ = &e;
    hook_ = e.AddHook(FramePhase::Input, [this] { Process(input::Events()); });
}

// The hook is removed only while the engine it was added to is still the current one, so a pointer
// to an engine that is gone is compared but not followed. Presses are dropped without sending
// releases or drag ends; CancelAll sends those.
void EventSystem::Uninstall() {
    if (engine_ && hook_ && Engine::Exists() && &Engine::Get() == engine_)
        engine_->RemoveHook(hook_);
    engine_ = nullptr;
    hook_ = 0;
    presses_.clear();
}

EventSystem& EventSystem::Main() {
    static EventSystem es;
    return es;
}

void ui::InstallEventSystem(Engine& e) {
    EventSystem::Main().Install(e);
}

GameObject* EventSystem::pressed(int id) const {
    auto it = presses_.find(id);
    if (it == presses_.end()) return nullptr;
    // Without a live press handler the click handler's object counts as pressed. Both are empty
    // once a drag has cancelled the press.
    if (auto* g = it->second.down.get()) return g;
    return it->second.click.get();
}

void EventSystem::Process(const std::vector<PointerEvent>& events) {
    // Handlers may push further events; walk a copy.
    std::vector<PointerEvent> copy = events;
    for (const auto& e : copy) Process(e);
}

void EventSystem::Process(const PointerEvent& ev) {
    PointerData d;
    d.pointerId = ev.id;
    d.position = ev.pos;
    auto it = presses_.find(ev.id);
    if (ev.type == PointerEvent::Down) {
        // A second down without an up (a lost release) ends the first press.
        if (it != presses_.end()) {
            Press old = it->second;
            presses_.erase(it);
            Release(ev.id, old, ev.pos, false);
        }
        GameObject* hit = ui::Raycast(ev.pos);
        Press p;
        p.down = FindUp<PointerDownHandler>(hit);
        p.up = FindUp<PointerUpHandler>(hit);
        p.click = FindUp<PointerClickHandler>(hit);
        p.drag = FindUp<DragHandler>(hit);
        p.pressPos = p.last = ev.pos;
        p.downAt = Now();
        // Stored before the handler runs, so pressed() and CancelAll() called from it see this
        // press. The local p stays valid even if the entry is erased.
        presses_[ev.id] = p;
        d.pressPosition = ev.pos;
        Send<PointerDownHandler>(p.down, d, [](auto* h, auto& e) { h->OnPointerDown(e); });
        return;
    }
    if (it == presses_.end()) return;  // moves of a pointer that is not down
    Press& p = it->second;
    d.pressPosition = p.pressPos;
    d.delta = ev.pos - p.last;
    d.heldFor = float(Now() - p.downAt);
    p.last = ev.pos;
    if (ev.type == PointerEvent::Move) {
        // A press at (100, 100) moved to (106, 108) is exactly 10 pixels away and gets asked here.
        if (!p.dragging && p.drag.get() && glm::length(ev.pos - p.pressPos) >= ui::kDragThreshold) {
            // Asked once: the taker, or nobody for the rest of this press.
            Ref<GameObject> taker(DragTaker(p.drag.get(), d));
            it = presses_.find(ev.id);  // a handler may have cancelled everything
            if (it == presses_.end()) return;
            Press& q = it->second;
            q.drag = taker;
            if (taker.get()) {
                // Copied now because the release sent below may erase the entry q refers to.
                const Vec2 from = q.pressPos;
                q.dragging = true;
                // The taker is neither the pressed nor the clicked object, so the press is
                // cancelled. Its handles are cleared before the release is sent, so lifting the
                // pointer later gives no second release and no click.
                if (!(q.drag == q.click) && !(q.drag == q.down)) {
                    Ref<GameObject> up = q.up;
                    q.down.reset();
                    q.up.reset();
                    q.click.reset();
                    Send<PointerUpHandler>(up, d, [](auto* h, auto& e) { h->OnPointerUp(e); });
                }
                d.dragging = true;
                // The drag starts where the pointer went down.
                PointerData b = d;
                b.position = from;
                b.delta = Vec2(0);
                Send<DragHandler>(taker, b, [](auto* h, auto& e) { h->OnBeginDrag(e); });
            }
        }
        it = presses_.find(ev.id);  // handlers may have cancelled everything
        if (it == presses_.end()) return;
        // The move that starts a drag also arrives here as its first OnDrag, carrying the
        // pointer's real position and delta.
        if (it->second.dragging) {
            d.dragging = true;
            Send<DragHandler>(it->second.drag, d, [](auto* h, auto& e) { h->OnDrag(e); });
        }
        return;
    }
    Press done = p;
    presses_.erase(it);
    Release(ev.id, done, ev.pos, !ev.cancelled);
}

// Sends release, click, drop and drag end, in that order. The caller has already taken the press
// out of presses_, so p must be its own copy. Without allowClick there is neither a click nor a
// drop; a click also needs the release point to lead to the same handler object as the press.
void EventSystem::Release(int id, Press& p, Vec2 pos, bool allowClick) {
    PointerData d;
    d.pointerId = id;
    d.position = pos;
    d.pressPosition = p.pressPos;
    d.delta = pos - p.last;
    d.dragging = p.dragging;
    d.heldFor = float(Now() - p.downAt);
    Send<PointerUpHandler>(p.up, d, [](auto* h, auto& e) { h->OnPointerUp(e); });
    if (allowClick && p.click.get() &&
        FindUp<PointerClickHandler>(ui::Raycast(pos)) == p.click.get())
        Send<PointerClickHandler>(p.click, d, [](auto* h, auto& e) { h->OnPointerClick(e); });
    if (!p.dragging) return;
    // A drag released over a drop handler is dropped there; a cancelled
    // release or one over nothing only ends the drag.
    Ref<GameObject> onto(allowClick ? FindUp<DropHandler>(ui::Raycast(pos)) : nullptr);
    if (GameObject* src = p.drag.get(); src && onto.get()) {
        PointerData e = d;
        e.dragged = src;
        Send<DropHandler>(onto, e, [](auto* h, auto& x) { h->OnDrop(x); });
    }
    // Read again after the drop, so an object destroyed by its drop handler is reported as
    // nullptr.
    d.droppedOn = onto.get();
    Send<DragHandler>(p.drag, d, [](auto* h, auto& e) { h->OnEndDrag(e); });
}

void EventSystem::CancelAll() {
    // Moved out first, so handlers that call back in find no presses. Releasing at the last known
    // position gives a zero delta.
    auto all = std::move(presses_);
    presses_.clear();
    for (auto& [id, p] : all) Release(id, p, p.last, false);
}

}  // namespace qv
