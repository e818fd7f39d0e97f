/*
 * Runs the game frame by frame: it owns the objects, keeps the lists of components to update, and
 * drives timers, routines, hooks and destruction in a fixed order. Frame() advances the clock
 * first, since timers and routines compare their due times with it, and frees what was destroyed
 * only after the update passes. Lists are walked by index while callbacks add to them or remove
 * from them, so a removal leaves a null or a dead mark, and the gaps are closed at set points.
 * Objects and components remember their own slots, which every compaction must rewrite.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <limits>

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"

namespace qv {

namespace {
// The engine constructed last; the destructor clears it only if it still points to the engine
// being destroyed.
Engine* g_engine = nullptr;
// Due time of a dead timer: no clock time reaches infinity, so RunTimers passes over it without
// touching the Timer.
constexpr double kNever = std::numeric_limits<double>::infinity();
}  // namespace

// One scheduled call. The engine holds its owner key and due time again in timerOwners_ and
// timerDue_, at the same index, so that scans read packed arrays; a change to `at` or `dead` must
// be matched in timerDue_.
struct Engine::Timer {
    Ref<Component> owner;
    // Tells a timer that never had an owner, which may fire, from one whose owner is gone, which
    // may not.
    bool hasOwner = false;
    std::function<void()> fn;
    double at = 0;
    float interval = 0;
    bool repeat = false;
    int tag = 0;
    bool dead = false;
};

// One started routine. `root` holds the outermost coroutine, while `resume` is the handle that
// suspended last, which may be a nested one.
struct Engine::Task {
    Ref<Component> owner;
    bool hasOwner = false;
    Routine root;
    coro::coroutine_handle<> resume;
    RoutineWait wait;
    // Frame count at the time of suspending; a NextFrame wait ends only when the clock's count is
    // higher.
    int waitFrame = 0;
    // `running` keeps the sweep in RunRoutines from freeing a coroutine that is still executing;
    // `cancelled` only marks the task for that sweep.
    bool running = false, cancelled = false;
};

struct Engine::Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
};

namespace {
// The task whose coroutine is executing now, or null. It is saved and restored around each resume,
// because a routine may start another one.
Engine::Task* g_currentTask = nullptr;
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight just to learn its type. It ends here, so a failing
        // routine is logged and does not unwind into the frame.
        throw;
    } catch (const std::exception& e) {
        log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        log::Error("routine failed");
    }
}

namespace detail {
void SuspendCurrent(coro::coroutine_handle<> h, RoutineWait w) {
    if (!g_currentTask) return;
    // The next resume enters this handle directly, even when it lies several awaits below the
    // task's root.
    g_currentTask->resume = h;
    g_currentTask->wait = std::move(w);
    g_currentTask->waitFrame = Engine::Get().clock().frameCount();
}
}  // namespace detail

WaitAwaiter next_frame() {
    return {RoutineWait{RoutineWait::NextFrame, 0, {}}};
}
WaitAwaiter seconds(float t) {
    // The deadline is absolute and fixed when seconds() is called: at game time 12.0, seconds(1.5)
    // is ready from 13.5 on. It follows the time scale, so it stands still at scale 0, unlike
    // real_seconds().
    return {RoutineWait{RoutineWait::GameTime, Engine::Get().clock().time() + t, {}}};
}
WaitAwaiter real_seconds(float t) {
    return {
        RoutineWait{RoutineWait::RealTime, Engine::Get().clock().realtimeSinceStartup() + t, {}}};
}
WaitAwaiter until(std::function<bool()> pred) {
    return {RoutineWait{RoutineWait::Until, 0, std::move(pred)}};
}

// The SceneManager is built before g_engine is set, so its constructor has to work from the
// reference it is given, not from Get().
Engine::Engine() : scenes_(std::make_unique<SceneManager>(*this)) {
    if (g_engine) log::Warn("a second engine replaces the first");
    g_engine = this;
}

Engine::~Engine() {
    // Routines and timers go first, while the objects their callbacks may refer to still exist.
    // CancelTimers() then finds empty lists, whatever a component's timerCount_ still says.
    tasks_.clear();
    timers_.clear();
    timerOwners_.clear();
    timerDue_.clear();
    // What was destroyed during the last frame goes first: it is no longer a
    // root, and freeing it without its OnDisable would leave it in the draw
    // lists (which outlive the engine).
    FlushDestroys();
    // Destroy roots (children go with them).
    for (auto* r : Roots()) DestroyImmediate(r);
    objects_.clear();
    // Cleared last, so that OnDisable and OnDestroy handlers above can still reach the engine
    // through Get().
    if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::Get() {
    // Needs a living engine; where there may be none, ask Exists() first.
    return *g_engine;
}
bool Engine::Exists() {
    return g_engine != nullptr;
}

void Engine::Adopt(std::unique_ptr<GameObject> go) {
    // The index is the object's slot in objects_, taken just before the push. A negative index
    // means that the engine no longer holds the object.
    go->engineIndex_ = int32_t(objects_.size());
    go->scene_ = activeScene_;
    objects_.push_back(std::move(go));
}

GameObject* Engine::Create(std::string name, GameObject* parent) {
    auto up = std::make_unique<GameObject>(std::move(name));
    GameObject* go = up.get();
    Adopt(std::move(up));
    if (parent) go->SetParentRaw(parent);
    // A root starts active; a child takes its parent's state, so one created under an inactive
    // parent starts inactive.
    go->RefreshActive(parent ? parent->activeInHier_ : true);
    return go;
}

// Gives the component a slot in comps_ and in each pass it takes part in. The stored indices let
// Unregister() clear those slots without a search.
void Engine::Register(Component* c) {
    c->engineIndex_ = int32_t(comps_.size());
    comps_.push_back(c);
    // One known to have no Update (or LateUpdate) of its own stays out of
    // that pass.
    if (!c->noUpdate_) {
        c->updateIndex_ = int32_t(updaters_.size());
        updaters_.push_back(c);
    }
    if (!c->noLateUpdate_) {
        c->lateIndex_ = int32_t(laters_.size());
        laters_.push_back(c);
    }
}

void Engine::Unregister(Component* c) {
    if (c->engineIndex_ >= 0 && c->engineIndex_ < int32_t(comps_.size()) &&
        comps_[c->engineIndex_] == c) {
        // Nulled, not erased: a pass may be walking the list, and the other components' indices
        // must stay right until Frame() compacts.
        comps_[c->engineIndex_] = nullptr;
        ++compHoles_;
    }
    // A negative index, together with destroyed_, is how the destroy functions recognise a
    // component already dealt with.
    c->engineIndex_ = -1;
    DropFrom(updaters_, c->updateIndex_, updateHoles_, c);
    DropFrom(laters_, c->lateIndex_, lateHoles_, c);
}

void Engine::DropFrom(std::vector<Component*>& list, int32_t& index, size_t& holes, Component* c) {
    if (index >= 0 && index < int32_t(list.size()) && list[index] == c) {
        list[index] = nullptr;
        ++holes;
    }
    // `index` is the component's own field, so this makes a second drop do nothing.
    index = -1;
}

// Closes the gaps in order and rewrites the field `index` names: [A, null, B] becomes [A, B], with
// B's index going from 2 to 1. Not to be called while a pass walks the list.
void Engine::Compact(std::vector<Component*>& list, size_t& holes, int32_t Component::*index) {
    if (holes == 0) return;
    size_t w = 0;
    for (Component* c : list)
        if (c) {
            c->*index = int32_t(w);
            list[w++] = c;
        }
    list.resize(w);
    holes = 0;
}

void Engine::QueueStart(Component* c) {
    pendingStart_.emplace_back(c);
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->parent_ && !o->destroyed_) out.push_back(o.get());
    return out;
}

// Every object from the component's own up to the root must be active, and the root must still be
// held by the engine and not be marked destroyed.
bool Engine::InShownScene(const Component* c) const {
    if (!c || !c->isActiveAndEnabled()) return false;
    const GameObject* g = c->go_;
    for (; g->parent_; g = g->parent_)
        if (!g->activeInHier_) return false;
    return g->activeInHier_ && !g->destroyed_ && g->engineIndex_ >= 0;
}

namespace {
// The walk's path to a component: its root's place among the objects, each
// child's place under its parent, then -1 and the component's own place
// (so an object's components sort before its children).
std::vector<int> ScenePath(const GameObject* g, const Component* c, int rootPlace) {
    // Collected from the component upwards, then reversed. The first component of child 1 under
    // root 3 gives [3, 1, -1, 0]; the first component of the root itself gives [3, -1, 0] and
    // sorts before it.
    std::vector<int> path;
    int at = 0;
    for (const auto& k : g->components()) {
        if (k.get() == c) break;
        ++at;
    }
    path.push_back(at);
    path.push_back(-1);
    for (; g->parent(); g = g->parent()) {
        const auto& kids = g->parent()->children();
        path.push_back(int(std::find(kids.begin(), kids.end(), g) - kids.begin()));
    }
    path.push_back(rootPlace);
    std::reverse(path.begin(), path.end());
    return path;
}
const GameObject* RootOf(const GameObject* g) {
    while (g->parent()) g = g->parent();
    return g;
}
}  // namespace

bool Engine::SceneOrderLess(const Component* a, const Component* b) const {
    // Vectors compare element by element, so the first level where the paths part decides. Roots
    // rank by their slot, whose order compaction keeps. Both components must belong to an object.
    return ScenePath(a->go_, a, RootOf(a->go_)->engineIndex_) <
           ScenePath(b->go_, b, RootOf(b->go_)->engineIndex_);
}

// Takes the first name of "a/b/c" as a root and leaves "b/c" to that root's own Find. Roots
// sharing a name are tried in turn until one has the rest. A bare root name matches only an active
// root; with a longer path the root itself may be inactive.
GameObject* Engine::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    for (auto& o : objects_) {
        if (!o || o->parent_ || o->destroyed_ || o->name_ != head) continue;
        if (rest.empty()) {
            if (o->activeInHier_) return o.get();
            continue;
        }
        if (auto* g = o->Find(rest)) return g;
    }
    return nullptr;
}

void Engine::Destroy(GameObject* go, float delay) {
    if (!go || go->destroyed_) return;
    if (delay > 0) {
        // The timer holds a reference, not a pointer: if the object is gone by then, get() gives
        // null and Destroy() ignores it. The delay runs on game time.
        Ref<GameObject> r(go);
        AddTimer(
            nullptr, [this, r] { Destroy(r.get()); }, delay, 0, false, 0);
        return;
    }
    // Marked at once, so Roots() and Find() skip it and a second Destroy() does nothing; the
    // object itself lives until FlushDestroys().
    go->destroyed_ = true;
    pendingDestroy_.emplace_back(go);
}

void Engine::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    // destroyed_ is not set yet, DestroyImmediate() does that. Queued twice, the component is
    // destroyed once, as the second reference then yields null.
    pendingCompDestroy_.emplace_back(c);
}

void Engine::DestroyImmediate(Component* c) {
    if (!c || !c->go_) return;
    GameObject* go = c->go_;
    if (c->destroyed_ && c->engineIndex_ < 0) return;
    c->destroyed_ = true;
    // The flag drops before the call, so OnDisable answers an earlier OnEnable exactly once.
    if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
    }
    // OnDestroy is only for a component that was awoken.
    if (c->awoken_) c->OnDestroy();
    StopRoutines(c);
    CancelTimers(c, 0, true);
    Unregister(c);
    auto& v = go->comps_;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == c) {
            // Frees the component, so this comes last: the steps above still use `c`.
            v.erase(it);
            break;
        }
}

// Ends the components of a whole subtree, children before parents, but frees nothing and calls no
// OnDisable; DestroyImmediate() does both around it.
void Engine::DestroyTree(GameObject* go) {
    // A copy, because an OnDestroy handler may change the child list.
    auto kids = go->children_;
    for (auto* k : kids) DestroyTree(k);
    for (auto& c : go->comps_) {
        if (c->engineIndex_ < 0 && c->destroyed_) continue;
        c->destroyed_ = true;
        if (c->awoken_) c->OnDestroy();
        StopRoutines(c.get());
        CancelTimers(c.get(), 0, true);
        Unregister(c.get());
    }
}

void Engine::DestroyImmediate(GameObject* go) {
    if (!go || go->engineIndex_ < 0) return;
    go->destroyed_ = true;
    // Disable first (OnDisable down the tree), then destroy.
    if (go->activeInHier_) {
        // For this walk the object counts as merely switched off: activeSelf_ is false and
        // destroyed_ is down. Both are put back before DestroyTree(), so OnDestroy handlers find
        // the object marked destroyed with its own active setting unchanged.
        bool self = go->activeSelf_;
        go->activeSelf_ = false;
        go->destroyed_ = false;
        go->RefreshActive(false);
        go->destroyed_ = true;
        go->activeSelf_ = self;
    }
    DestroyTree(go);
    // Leaves its parent while it still exists, so the parent does not keep a pointer to a freed
    // child.
    go->SetParentRaw(nullptr);
    // Free the whole subtree's objects, children first.
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{go};
    // Lists every parent before its children, so walking `all` backwards frees children first.
    // With children a and b, and c under a, the list is go, b, a, c and the freeing order c, a, b,
    // go.
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        all.push_back(g);
        for (auto* k : g->children_) stack.push_back(k);
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* g = *it;
        int32_t idx = g->engineIndex_;
        g->engineIndex_ = -1;
        g->children_.clear();
        g->parent_ = nullptr;
        if (idx >= 0 && idx < int32_t(objects_.size()) && objects_[idx]) {
            // The slot stays as a null, which keeps the other objects' indices right until Frame()
            // compacts.
            objects_[idx].reset();
            ++objectHoles_;
        }
    }
}

// Works on the whole tree: from any child it climbs to the root, then replaces the scene of every
// object below with -1.
void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    while (go->parent_) go = go->parent_;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = -1;
        for (auto* k : g->children_) stack.push_back(k);
    }
}

int Engine::AddHook(FramePhase phase, std::function<void()> fn) {
    hooks_.push_back({nextHook_, phase, std::move(fn)});
    return nextHook_++;
}

void Engine::RemoveHook(int id) {
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;
}

void Engine::RunHooks(FramePhase p) {
    // The size is read again each time, so a hook added to the phase now running still runs in
    // this pass.
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == p && hooks_[i].fn) {
            auto fn = hooks_[i].fn;  // a hook may add hooks
            fn();
        }
}

// ---- timers on game time ----

void Engine::AddTimer(Component* owner, std::function<void()> fn, float delay, float interval,
                      bool repeat, int tag) {
    auto t = std::make_unique<Timer>();
    t->owner = owner;
    t->hasOwner = owner != nullptr;
    t->fn = std::move(fn);
    t->at = clock_.time() + delay;
    t->interval = interval;
    t->repeat = repeat;
    t->tag = tag;
    if (owner) ++owner->timerCount_;
    // Key 0 stands for no owner, which is why CancelTimers() gives up on a zero key: it would
    // match every ownerless timer.
    timerOwners_.push_back(t->hasOwner ? t->owner.key() : 0);
    timerDue_.push_back(t->at);
    timers_.push_back(std::move(t));
}

void Engine::CancelTimers(Component* owner, int tag, bool allTags) {
    if (!owner || owner->timerCount_ == 0) return;
    const uint64_t key = Ref<Component>(owner).key();
    if (key == 0) return;
    // The list holds at most timerCount_ of its timers: past the last one
    // the scan has nothing left to find.
    uint32_t left = owner->timerCount_;
    for (size_t i = 0; i < timerOwners_.size() && left; ++i) {
        if (timerOwners_[i] != key) continue;
        // Dead timers count too: timerCount_ includes them until RunTimers() sweeps them out.
        --left;
        if (allTags || timers_[i]->tag == tag) {
            timers_[i]->dead = true;
            timerDue_[i] = kNever;
        }
    }
}

// Fires what is due, then sweeps out the dead. Timers added by a callback land at the end of the
// list and are reached in the same pass, so one with no delay fires at once.
void Engine::RunTimers() {
    for (size_t i = 0; i < timers_.size(); ++i) {
        // Not due (or dead): passed over on the packed time alone. A timer
        // whose owner is gone is found dead when it comes due; it would not
        // have fired either way.
        if (clock_.time() < timerDue_[i]) continue;
        Timer* t = timers_[i].get();
        if (t->dead) continue;
        if (t->hasOwner && !t->owner) {
            t->dead = true;
            timerDue_[i] = kNever;
            continue;
        }
        // The next due time is set before the call; set afterwards, it would undo a callback's
        // cancelling of its own timer.
        if (t->repeat) {
            // A zero interval repeats once a frame.
            t->at = t->interval > 0 ? t->at + t->interval : clock_.time() + 1e-9;
            if (t->at <= clock_.time())
                t->at = clock_.time() + (t->interval > 0 ? t->interval : 1e-9);
            timerDue_[i] = t->at;
        } else {
            t->dead = true;
            timerDue_[i] = kNever;
        }
        auto fn = t->fn;
        fn();
    }
    size_t kept = 0;
    // Moves the survivors down in all three arrays alike, keeping their order. An owner's
    // timerCount_ falls here and not on cancelling, so that it matches the entries in the list.
    for (size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i]->dead) {
            if (Component* o = timers_[i]->owner.get()) --o->timerCount_;
            continue;
        }
        if (kept != i) {
            timers_[kept] = std::move(timers_[i]);
            timerOwners_[kept] = timerOwners_[i];
            timerDue_[kept] = timerDue_[i];
        }
        ++kept;
    }
    timers_.resize(kept);
    timerOwners_.resize(kept);
    timerDue_.resize(kept);
}

// ---- routines ----

void Engine::StartRoutine(Component* owner, Routine r) {
    if (r.done()) return;
    auto task = std::make_unique<Task>();
    task->owner = owner;
    task->hasOwner = owner != nullptr;
    Routine::Handle h = r.release();
    // The task now owns the coroutine and frees it when it is swept out.
    task->root = Routine(h);
    task->resume = h;
    Task* tp = task.get();
    tasks_.push_back(std::move(task));
    Task* prev = g_currentTask;
    g_currentTask = tp;
    tp->running = true;
    // The first step runs right here, up to the routine's first wait, before StartRoutine()
    // returns.
    tp->resume.resume();
    tp->running = false;
    g_currentTask = prev;
}

void Engine::StopRoutines(Component* owner) {
    Ref<Component> r(owner);
    // Marks only: a routine may be stopping its own owner, and its frame cannot be freed while it
    // executes.
    for (auto& t : tasks_)
        if (t->hasOwner && t->owner == r) t->cancelled = true;
}

size_t Engine::RoutineCount() const {
    size_t n = 0;
    for (auto& t : tasks_)
        if (!t->cancelled && !t->root.done()) ++n;
    return n;
}

void Engine::RunRoutines() {
    // Routines started during this loop are appended and looked at too; the frame count test keeps
    // their next_frame() from ending in the same frame.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        Task* t = tasks_[i].get();
        if (t->cancelled || t->root.done()) continue;
        if (t->hasOwner && !t->owner) {
            t->cancelled = true;
            continue;
        }
        bool ready = false;
        switch (t->wait.kind) {
            case RoutineWait::NextFrame:
                ready = clock_.frameCount() > t->waitFrame;
                break;
            case RoutineWait::GameTime:
                ready = clock_.time() >= t->wait.at;
                break;
            case RoutineWait::RealTime:
                ready = clock_.realtimeSinceStartup() >= t->wait.at;
                break;
            case RoutineWait::Until:
                // An empty condition counts as met. Otherwise it is asked once per pass, so it
                // should be cheap.
                ready = !t->wait.pred || t->wait.pred();
                break;
        }
        if (!ready) continue;
        Task* prev = g_currentTask;
        g_currentTask = t;
        t->running = true;
        t->resume.resume();
        t->running = false;
        g_currentTask = prev;
    }
    tasks_.erase(
        std::remove_if(tasks_.begin(), tasks_.end(),
                       [](auto& t) { return !t->running && (t->cancelled || t->root.done()); }),
        tasks_.end());
}

// ---- the frame ----

void Engine::FlushDestroys() {
    // Repeats because OnDisable and OnDestroy handlers may queue more. Each batch is moved out
    // first, so they add to a fresh list; an object that already went with its parent comes up
    // null.
    while (!pendingDestroy_.empty() || !pendingCompDestroy_.empty()) {
        auto comps = std::move(pendingCompDestroy_);
        pendingCompDestroy_.clear();
        for (auto& r : comps)
            if (auto* c = r.get()) DestroyImmediate(c);
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& r : objs)
            if (auto* g = r.get()) DestroyImmediate(g);
    }
}

// One frame. New components are started before the updates, physics falls between Update and
// LateUpdate, and rendering comes after destruction and compaction, so it sees the lists without
// gaps.
void Engine::Frame(float realDt) {
    inFrame_ = true;
    clock_.Advance(realDt);
    RunHooks(FramePhase::Input);
    scenes_->Step();
    RunTimers();
    RunRoutines();
    RunHooks(FramePhase::PreUpdate);

    // Start runs once, before a component's first Update.
    while (!pendingStart_.empty()) {
        // Start may queue further components, which the outer loop starts in this same frame. One
        // that is inactive now falls out of the queue and needs another QueueStart().
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
            // Set before the call, so a component queued twice starts once.
            c->started_ = true;
            c->Start();
        }
    }
    // Components without an Update (or LateUpdate) of their own are marked
    // by the empty base one on its first call and passed over after that.
    // A component whose Update (or LateUpdate) turned out to be the empty
    // one leaves that pass's list for good, so that the passes walk only the
    // components that have something to do.
    size_t n = updaters_.size();
    // The count is fixed beforehand: components registered during the pass wait for the next
    // frame.
    for (size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        c->Update();
        // Update may have freed `c`. The slot is compared first, as it is then null and `c` is not
        // touched.
        if (updaters_[i] == c && c->noUpdate_)
            DropFrom(updaters_, c->updateIndex_, updateHoles_, c);
    }
    RunHooks(FramePhase::Physics);
    RunHooks(FramePhase::PostPhysics);
    // Components created during Update are in this count, but they are not started yet and are
    // passed over.
    n = laters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = laters_[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        c->LateUpdate();
        if (laters_[i] == c && c->noLateUpdate_) DropFrom(laters_, c->lateIndex_, lateHoles_, c);
    }
    RunHooks(FramePhase::PreLate);
    RunHooks(FramePhase::EndOfFrame);
    FlushDestroys();

    // Compact the update list and the object list when something left them.
    if (compHoles_ > 0) {
        size_t w = 0;
        for (size_t i = 0; i < comps_.size(); ++i)
            if (comps_[i]) {
                comps_[i]->engineIndex_ = int32_t(w);
                comps_[w++] = comps_[i];
            }
        comps_.resize(w);
        compHoles_ = 0;
    }
    Compact(updaters_, updateHoles_, &Component::updateIndex_);
    Compact(laters_, lateHoles_, &Component::lateIndex_);
    if (objectHoles_ > 0) {
        size_t w = 0;
        for (size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i]) {
                // The index is written before the move, which leaves slot i null.
                objects_[i]->engineIndex_ = int32_t(w);
                if (w != i) objects_[w] = std::move(objects_[i]);
                ++w;
            }
        objects_.resize(w);
        objectHoles_ = 0;
    }
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](auto& h) { return !h.fn; }),
                 hooks_.end());
    RunHooks(FramePhase::Render);
    inFrame_ = false;
}

// Sets the flag and tells the awoken components; it does not end the frame in progress. Components
// added by a handler are not told.
void Engine::Quit() {
    quit_ = true;
    size_t n = comps_.size();
    for (size_t i = 0; i < n; ++i)
        if (comps_[i] && comps_[i]->awoken_) comps_[i]->OnApplicationQuit();
}

void Engine::ApplicationPause(bool paused) {
    // Input hears of the change before any component does.
    input::NoteFocus(!paused);
    for (GameObject* r : Roots()) {
        std::vector<Component*> cs;
        r->GetComponentsInChildren(cs);
        for (Component* c : cs) c->OnApplicationPause(paused);
    }
}

}  // namespace qv
