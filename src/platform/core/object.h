#pragma once
// Game objects, their transforms and components.
// Lifetime: the Engine owns every GameObject; a GameObject owns its
// components. Destroy() is deferred to the end of the frame, DestroyImmediate()
// happens now; anything that holds an object it does not own keeps a Ref<T>.
// Threading: main thread only.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace qv {

class GameObject;
class Component;
class Engine;
class FieldVisitor;
class Routine;
struct TemplateBuilder;
class SceneManager;

class Transform {
  public:
    explicit Transform(GameObject* go) : go_(go), stamp_(NextStamp()) {}

    Vec3 localPosition() const { return lpos_; }
    Quat localRotation() const { return lrot_; }
    Vec3 localScale() const { return lscale_; }
    // Setting the very value it holds (the same bits) is no change: the pose
    // keeps its stamp, so nothing below it works its world pose out again.
    void setLocalPosition(const Vec3& p) {
        if (SameBits(lpos_, p)) return;
        lpos_ = p;
        Touch();
    }
    void setLocalRotation(const Quat& q) {
        if (SameBits(lrot_, q)) return;
        lrot_ = q;
        Touch();
    }
    void setLocalScale(const Vec3& s) {
        if (SameBits(lscale_, s)) return;
        lscale_ = s;
        Touch();
    }
    Vec3 localEulerAngles() const { return EulerFromQuat(lrot_); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(QuatFromEuler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(QuatFromEuler(e)); }

    Vec3 forward() const { return rotation() * Forward(); }
    Vec3 right() const { return rotation() * Right(); }
    Vec3 up() const { return rotation() * Up(); }
    void setForward(const Vec3& f) { setRotation(QuatLookRotation(f)); }
    void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));
    void Rotate(const Vec3& eulerDeg);  // about the local axes

    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    glm::mat4 localToWorld() const;

    // Pose stamps: every change of a local value or of the parent takes a new
    // stamp from one rising count. Now() is the count; MovedSince(s) tells
    // whether this transform or one above it changed after Now() read s, that
    // is whether the world pose may differ from the one seen then.
    static uint64_t Now() { return poseCount_; }
    bool MovedSince(uint64_t s) const;

    Transform* parent() const;
    GameObject* gameObject() const { return go_; }
    // Moves under `p` (nullptr: scene root). With worldPositionStays the world
    // pose is kept, else the local values are.
    void SetParent(Transform* p, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int i) const;
    // Child by path "a/b/c"; nullptr when not found.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

  private:
    friend class GameObject;
    // Objects live on the main thread only, so the count is a plain one.
    static inline uint64_t poseCount_ = 0;
    static uint64_t NextStamp() { return ++poseCount_; }
    void Touch() { stamp_ = NextStamp(); }

    GameObject* go_;
    Vec3 lpos_{0, 0, 0};
    Quat lrot_ = QuatIdentity();
    Vec3 lscale_{1, 1, 1};
    uint64_t stamp_;
    // The world matrix and rotation as last worked out, valid while nothing
    // on the way up moved after the stamp they were taken at (0: never).
    mutable glm::mat4 world_{1};
    mutable Quat worldRot_ = QuatIdentity();
    mutable uint64_t worldAt_ = 0, worldRotAt_ = 0;
};

// Callback payloads of physics (filled by the physics layer).
struct Collision {
    GameObject* other = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
};

class Component : public Object {
  public:
    ~Component() override;

    GameObject* gameObject() const { return go_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Type name as data knows it (the registry's name).
    virtual const char* TypeName() const { return "Component"; }
    // Serialized fields, for templates, scenes and copies.
    virtual void Fields(FieldVisitor&) {}

    // Hooks, each optional.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty Update and LateUpdate mark the component so that the engine's
    // frame passes it over from then on (an override never calls them). A
    // component made by its type (AddComponent, the registry) is marked when
    // it is made, so that it never enters those passes at all.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    template <class T>
    static void MarkPasses(T& c) {
        // A type that leaves Update as it is names Component's own.
        c.noUpdate_ = std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        c.noLateUpdate_ = std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(GameObject& other) {}
    virtual void OnTriggerExit(GameObject& other) {}
    virtual void OnCollisionEnter(const Collision& c) {}
    virtual void OnAnimEvent(std::string_view name) {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool paused) {}

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* AddComponent() const;

    // Stepwise routines owned by this component: they end when it is destroyed
    // or its object becomes inactive.
    void StartRoutine(Routine r);
    void StopAllRoutines();

    // Engine timers on game time, owned by this component.
    void Invoke(std::function<void()> fn, float delay, int tag = 0);
    void InvokeRepeating(std::function<void()> fn, float delay, float interval, int tag = 0);
    void CancelInvoke(int tag);  // by tag
    void CancelInvoke();         // all of this component's

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* go_ = nullptr;
    bool enabled_ = true, awoken_ = false, started_ = false, onEnableCalled_ = false;
    bool destroyed_ = false;
    bool noUpdate_ = false, noLateUpdate_ = false;
    int32_t engineIndex_ = -1;
    int32_t updateIndex_ = -1, lateIndex_ = -1;  // places in the engine's pass lists
    // Timers it owns in the engine's list (dead ones too, until the list is
    // compacted): cancelling skips the scan when there are none.
    uint32_t timerCount_ = 0;
};

class GameObject : public Object {
  public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }

    Transform& transform() { return tf_; }
    const Transform& transform() const { return tf_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHier_; }
    void SetActive(bool on);

    // Marked for destruction at the end of this frame (or already destroyed).
    bool destroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* Find(std::string_view path) const;

    // The component as a T, or nullptr. A final kind is matched by its exact
    // type, which gives the same answer as dynamic_cast for less work.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>)
            return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : comps_)
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : comps_)
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHier_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHier_) return;
        GetComponents(out);
        for (auto* ch : children_) ch->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* p = c.get();
        Component::MarkPasses(*p);
        Attach(std::move(c));
        return p;
    }
    // Adds an already built component (used by the template loader).
    Component* Attach(std::unique_ptr<Component> c, bool runHooks = true);
    const std::vector<std::unique_ptr<Component>>& components() const { return comps_; }

    // Scene the object belongs to; -1 once kept across scene loads.
    int scene() const { return scene_; }
    // Template this object was built from ("" when made in code).
    const std::string& templatePath() const { return templatePath_; }
    void setTemplatePath(std::string p) { templatePath_ = std::move(p); }

  private:
    friend class Transform;
    friend class Engine;
    friend class Component;
    friend class SceneManager;
    friend struct TemplateBuilder;
    void SetParentRaw(GameObject* p, int index = -1);
    void RefreshActive(bool parentActive);
    void RunActivation();

    std::string name_, tag_, templatePath_;
    int layer_ = 0;
    bool activeSelf_ = true, activeInHier_ = false, destroyed_ = false;
    bool constructing_ = false;
    int scene_ = 0;
    int32_t engineIndex_ = -1;
    Transform tf_{this};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> comps_;
};

template <class T>
T* Component::GetComponent() const {
    return go_->GetComponent<T>();
}
template <class T>
T* Component::AddComponent() const {
    return go_->AddComponent<T>();
}

// Asked for every component each frame: inline, once GameObject is complete.
inline bool Component::isActiveAndEnabled() const {
    return go_ && enabled_ && !destroyed_ && go_->activeInHier_;
}

}  // namespace qv
