/*
 * Keeps the object tree and works out from it world poses, active states and when component hooks
 * run. World poses are cached: a change of pose takes a new stamp, and readers walk up the parents
 * looking for a stamp newer than their cache. Active state flows from parent to children through
 * RefreshActive, which runs Awake, OnEnable and OnDisable. Attach and setEnabled run such hooks
 * for a single component, and the flags awoken_ and onEnableCalled_ tell each path what has
 * already been called.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"

namespace qv {

// ---- Transform ----

Transform* Transform::parent() const {
    return go_->parent_ ? &go_->parent_->tf_ : nullptr;
}

// Strictly greater, because a cache made at count 7 already includes change 7; the next change,
// here or in an ancestor, gets 8 and makes it stale.
bool Transform::MovedSince(uint64_t s) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t->stamp_ > s) return true;
    return false;
}

glm::mat4 Transform::localToWorld() const {
    if (worldAt_ != 0 && !MovedSince(worldAt_)) return world_;
    const uint64_t at = Now();
    glm::mat4 m = glm::translate(glm::mat4(1), lpos_) * glm::mat4_cast(lrot_) *
                  glm::scale(glm::mat4(1), lscale_);
    if (auto* p = parent()) m = p->localToWorld() * m;
    world_ = m;
    worldAt_ = at;
    return m;
}

Vec3 Transform::position() const {
    if (auto* p = parent()) return p->TransformPoint(lpos_);
    return lpos_;
}

Quat Transform::rotation() const {
    auto* p = parent();
    if (!p) return lrot_;
    if (worldRotAt_ != 0 && !MovedSince(worldRotAt_)) return worldRot_;
    const uint64_t at = Now();
    worldRot_ = p->rotation() * lrot_;
    worldRotAt_ = at;
    return worldRot_;
}

// Multiplies scales axis by axis and ignores rotation, so under a turned parent with uneven scale
// it only approximates the real stretch.
Vec3 Transform::lossyScale() const {
    if (auto* p = parent()) return p->lossyScale() * lscale_;
    return lscale_;
}

void Transform::setPosition(const Vec3& p) {
    if (auto* par = parent())
        lpos_ = par->InverseTransformPoint(p);
    else
        lpos_ = p;
    Touch();
}

void Transform::setRotation(const Quat& q) {
    if (auto* par = parent())
        lrot_ = glm::normalize(glm::inverse(par->rotation()) * q);
    else
        lrot_ = glm::normalize(q);
    Touch();
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    if (glm::length(d) < 1e-6f) return;
    setRotation(QuatLookRotation(d, up));
}

void Transform::Rotate(const Vec3& e) {
    // Multiplying on the right turns about the object's own axes; normalizing stops rounding
    // errors from piling up over many calls.
    lrot_ = glm::normalize(lrot_ * QuatFromEuler(e));
    Touch();
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(localToWorld() * Vec4(p, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(p, 1));
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    GameObject* np = p ? p->go_ : nullptr;
    if (np == go_->parent_) return;
    for (GameObject* a = np; a; a = a->parent_)
        if (a == go_) return;  // never under one's own subtree
    // Read before the relink, since these come out of the old parent chain.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    go_->SetParentRaw(np);
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        // World scale 6 under a parent of scale 2 becomes local 3; on an axis where the parent's
        // scale is 0 the world value itself is stored, which avoids dividing by zero.
        Vec3 ps = parent() ? parent()->lossyScale() : Vec3(1);
        lscale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z);
        Touch();
    }
    // Last, so that hooks run by the change of parent see the final pose.
    go_->RefreshActive(np ? np->activeInHier_ : true);
}

int Transform::childCount() const {
    return int(go_->children_.size());
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return &go_->children_[i]->tf_;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* g = go_->Find(path);
    return g ? &g->tf_ : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!go_->parent_) return 0;
    auto& ch = go_->parent_->children_;
    return int(std::find(ch.begin(), ch.end(), go_) - ch.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!go_->parent_) return;
    auto& ch = go_->parent_->children_;
    ch.erase(std::find(ch.begin(), ch.end(), go_));
    // Clamped against the list without this object: moving A in [A, B, C] to 5 leaves [B, C],
    // gives 2 and ends as [B, C, A].
    i = std::clamp(i, 0, int(ch.size()));
    ch.insert(ch.begin() + i, go_);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

// ---- Component ----

Component::~Component() = default;

Transform& Component::transform() const {
    return go_->tf_;
}

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // While the object is inactive or under construction only the flag changes; RefreshActive
    // reads it when the object is switched on.
    if (!go_ || !go_->activeInHier_ || go_->constructing_ || destroyed_) return;
    if (on) {
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        onEnableCalled_ = true;
        OnEnable();
        if (!started_) Engine::Get().QueueStart(this);
    } else if (onEnableCalled_) {
        onEnableCalled_ = false;
        OnDisable();
    }
}

void Component::StartRoutine(Routine r) {
    Engine::Get().StartRoutine(this, std::move(r));
}
void Component::StopAllRoutines() {
    Engine::Get().StopRoutines(this);
}
void Component::Invoke(std::function<void()> fn, float delay, int tag) {
    Engine::Get().AddTimer(this, std::move(fn), delay, 0, false, tag);
}
void Component::InvokeRepeating(std::function<void()> fn, float delay, float interval, int tag) {
    Engine::Get().AddTimer(this, std::move(fn), delay, interval, true, tag);
}
void Component::CancelInvoke(int tag) {
    Engine::Get().CancelTimers(this, tag, false);
}
void Component::CancelInvoke() {
    Engine::Get().CancelTimers(this, 0, true);
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components go before the object so their slots read as none first.
    comps_.clear();
}

// Relinks without running hooks or keeping the world pose; SetParent adds both. The object leaves
// its old list first, so index counts the other children, and a negative or too large one appends.
void GameObject::SetParentRaw(GameObject* p, int index) {
    if (parent_) {
        auto& ch = parent_->children_;
        ch.erase(std::remove(ch.begin(), ch.end(), this), ch.end());
    }
    parent_ = p;
    tf_.Touch();  // the world pose hangs on the new parent now
    if (p) {
        if (index < 0 || index > int(p->children_.size()))
            p->children_.push_back(this);
        else
            p->children_.insert(p->children_.begin() + index, this);
        scene_ = p->scene_;
    }
}

// Goes down one name at a time. Empty parts are skipped, so "a//b" equals "a/b" and an empty path
// gives this object. There is no going back: if two children are called "a" and only the second
// holds "b", "a/b" finds nothing.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const GameObject* next = nullptr;
        for (auto* c : cur->children_)
            if (c->name_ == part && !c->destroyed_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

Component* GameObject::Attach(std::unique_ptr<Component> c, bool runHooks) {
    Component* p = c.get();
    p->go_ = this;
    comps_.push_back(std::move(c));
    if (Engine::Exists()) Engine::Get().Register(p);
    if (runHooks && activeInHier_ && !constructing_) {
        p->awoken_ = true;
        p->Awake();
        // Awake may have disabled or destroyed the component or switched its object off, so all
        // three are checked again.
        if (p->enabled_ && !p->destroyed_ && activeInHier_) {
            p->onEnableCalled_ = true;
            p->OnEnable();
            Engine::Get().QueueStart(p);
        }
    }
    return p;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (constructing_) return;
    RefreshActive(parent_ ? parent_->activeInHier_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    // An object marked as destroyed can still go inactive with its parent, but is not activated
    // again.
    if (destroyed_ && parentActive) return;
    bool now = parentActive && activeSelf_;
    if (now == activeInHier_) return;
    activeInHier_ = now;
    if (constructing_) return;
    // Hooks may change the list; walk by index and re-check state.
    for (size_t i = 0; i < comps_.size(); ++i) {
        Component* c = comps_[i].get();
        if (c->destroyed_) continue;
        if (now) {
            if (!activeInHier_) break;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && !c->onEnableCalled_ && activeInHier_ && !c->destroyed_) {
                c->onEnableCalled_ = true;
                c->OnEnable();
                if (!c->started_) Engine::Get().QueueStart(c);
            }
        } else {
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
            // Runs for disabled components too, since routines end with the object's activity, not
            // with enabled_.
            Engine::Get().StopRoutines(c);
        }
    }
    auto kids = children_;
    // Walks a copy, as hooks may add or remove children, and passes the current state, not `now`,
    // since a hook may have flipped it; children already in that state return at once.
    for (auto* ch : kids) ch->RefreshActive(activeInHier_);
}

}  // namespace qv
