#pragma once
// The engine: owns every game object, runs the frame, keeps the clock, the
// engine timers and the stepwise routines, and loads scenes.
//
// Frame order: input (backend), engine timers and routines, Start/Update,
// the physics step and its queued contact callbacks, LateUpdate, deferred
// destroys, render (backend).
//
// Lifetime: one Engine at a time; Engine::Get() is the live one (tests make
// their own on the stack). Destroying the engine destroys every object.
// Threading: main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace qv {

class SceneManager;
struct TemplateRes;

// Hooks that engine subsystems (physics, navigation, animation, widgets)
// register to run at their place in the frame.
enum class FramePhase { Input, PreUpdate, Physics, PostPhysics, PreLate, EndOfFrame, Render };

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool Exists();

    Clock& clock() { return clock_; }
    SceneManager& scenes() { return *scenes_; }

    // Objects.
    GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Builds a fresh tree from a template (nullptr when the template is bad).
    GameObject* Instantiate(const TemplateRes& tpl, GameObject* parent = nullptr);
    GameObject* Instantiate(std::string_view templatePath, GameObject* parent = nullptr);
    // Copies a live object: rebuilds its tree and applies its serialized state.
    GameObject* Instantiate(GameObject* original, GameObject* parent = nullptr);
    void Destroy(GameObject* go, float delay = 0);
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* go);
    void DestroyImmediate(Component* c);
    void DontDestroyOnLoad(GameObject* go);
    // Root objects in creation order (all scenes and the kept ones).
    std::vector<GameObject*> Roots() const;
    // Whether a walk of the roots' active trees (GetComponentsInChildren on
    // each of Roots()) meets `c` and finds it active and enabled: a kind that
    // keeps its own list of instances can pick the shown ones without the walk.
    bool InShownScene(const Component* c) const;
    // Whether that walk meets `a` before `b` (both in it): roots in creation
    // order, an object's own components before its children's.
    bool SceneOrderLess(const Component* a, const Component* b) const;
    // First active root object with that name, or a path "root/child/...".
    GameObject* Find(std::string_view path) const;
    size_t ObjectCount() const { return objects_.size(); }

    // Runs one frame of `realDt` real seconds.
    void Frame(float realDt);
    // Tells every component the application quits.
    void Quit();
    // The window lost (paused) or regained the focus: notes the change in the
    // frame's input (a recording keeps it) and tells every component under
    // the root objects. The backend releases held input itself first.
    void ApplicationPause(bool paused);
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    // Subsystem hooks, in registration order within a phase. Returns an id.
    int AddHook(FramePhase phase, std::function<void()> fn);
    void RemoveHook(int id);

    // Routines and timers (used by Component; owner may be null for engine-owned).
    void StartRoutine(Component* owner, Routine r);
    void StopRoutines(Component* owner);
    void AddTimer(Component* owner, std::function<void()> fn, float delay, float interval,
                  bool repeat, int tag);
    void CancelTimers(Component* owner, int tag, bool allTags);
    size_t RoutineCount() const;

    // Called by GameObject when components become active and need Start.
    void QueueStart(Component* c);
    void Register(Component* c);
    void Unregister(Component* c);

    struct Timer;
    struct Task;
    struct Hook;

  private:
    friend class SceneManager;
    friend class GameObject;
    void RunTimers();
    void RunRoutines();
    void RunHooks(FramePhase p);
    void FlushDestroys();
    void DestroyTree(GameObject* go);
    void Adopt(std::unique_ptr<GameObject> go);

    Clock clock_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> comps_;           // update order; nulls compacted at the frame's end
    size_t compHoles_ = 0, objectHoles_ = 0;  // nulls left in comps_ and objects_
    // The components whose Update / LateUpdate the frame calls, in the order
    // of comps_; one without its own leaves the list after its first call.
    std::vector<Component*> updaters_, laters_;
    size_t updateHoles_ = 0, lateHoles_ = 0;
    static void DropFrom(std::vector<Component*>& list, int32_t& index, size_t& holes,
                         Component* c);
    static void Compact(std::vector<Component*>& list, size_t& holes, int32_t Component::*index);
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingCompDestroy_;
    std::vector<std::unique_ptr<Timer>> timers_;
    // Beside timers_, each timer's owner as a Ref key (0: none) and when it
    // is due (never, once dead): cancelling a component's timers and finding
    // the due ones scan these packed values, not every timer.
    std::vector<uint64_t> timerOwners_;
    std::vector<double> timerDue_;
    std::vector<std::unique_ptr<Task>> tasks_;
    std::vector<Hook> hooks_;
    int nextHook_ = 1;
    int activeScene_ = 0;
    bool quit_ = false;
    bool inFrame_ = false;
};

}  // namespace qv
