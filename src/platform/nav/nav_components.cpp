/*
 * Ties navigation agents to game objects: before each frame's updates, transforms moved from
 * outside are fed to the agents, the agents step, and their poses are written back. Each component
 * remembers the position it last wrote or accepted, and a difference from it is how outside moves
 * are detected. A component joins the system that is current when it awakes, so the system must
 * exist by then.
 */
#include "platform/nav/nav_components.h"

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"

namespace qv {
namespace {
NavSystem* g_current = nullptr;
}

NavSystem::NavSystem(Engine& engine, const INavigation* nav) : engine_(engine), agents_(nav) {
    g_current = this;
    hook_ = engine_.AddHook(FramePhase::PreUpdate, [this] { Step(engine_.clock().deltaTime()); });
}

NavSystem::~NavSystem() {
    engine_.RemoveHook(hook_);
    // Detaches the components that outlive the system, so agent() gives nullptr instead of
    // reaching into freed memory.
    for (auto& r : comps_)
        if (NavMeshAgent* c = r.get()) {
            c->id_ = {};
            c->system_ = nullptr;
        }
    if (g_current == this) g_current = nullptr;
}

NavSystem* NavSystem::Current() {
    return g_current;
}

void NavSystem::Step(float dt) {
    // Dead references go first because the loops below dereference each one.
    std::erase_if(comps_, [](const Ref<NavMeshAgent>& r) { return !r.get(); });
    for (auto& r : comps_) r->SyncFromTransform();
    agents_.Step(dt);
    for (auto& r : comps_) r->WriteTransform();
}

void NavMeshAgent::Fields(FieldVisitor& v) {
    v.Field("speed", params.speed);
    v.Field("acceleration", params.acceleration);
    v.Field("angularSpeed", params.angularSpeed);
    v.Field("stoppingDistance", params.stoppingDistance);
    v.Field("radius", params.radius);
    v.Field("height", params.height);
    v.Field("autoBraking", params.autoBraking);
}

void NavMeshAgent::Awake() {
    system_ = NavSystem::Current();
    // Without a system there is no agent, and agent() stays nullptr.
    if (!system_) return;
    id_ = system_->agents_.Add(transform().position(), params);
    system_->comps_.emplace_back(this);
    if (NavAgent* a = agent()) {
        a->setYaw(transform().eulerAngles().y);
        a->SetEnabled(false);  // until OnEnable
    }
    written_ = transform().position();
}

void NavMeshAgent::OnEnable() {
    if (NavAgent* a = agent()) {
        a->params = params;
        // Warp comes first because SetEnabled places the agent at its own last position, which may
        // be stale after a spell disabled.
        a->Warp(transform().position());
        a->SetEnabled(true);
        written_ = transform().position();
    }
}

void NavMeshAgent::OnDisable() {
    if (NavAgent* a = agent()) a->SetEnabled(false);
}

void NavMeshAgent::OnDestroy() {
    if (system_) system_->agents_.Remove(id_);
    id_ = {};
    system_ = nullptr;
}

NavAgent* NavMeshAgent::agent() const {
    return system_ ? system_->agents_.Get(id_) : nullptr;
}

void NavMeshAgent::ApplyParams() {
    if (NavAgent* a = agent()) a->params = params;
}

void NavMeshAgent::SyncFromTransform() {
    NavAgent* a = agent();
    if (!a || !a->enabled()) return;
    Vec3 p = transform().position();
    const float moved = glm::length(p - written_);
    if (moved <= 1e-4f) return;
    bool going = a->hasPath() || a->pathPending();
    // A small shift (units pushed apart) keeps the walk going; a larger one
    // places the agent anew and asks for its path again.
    if (going && moved <= kNudge) {
        a->Nudge(p);
        written_ = p;
        return;
    }
    // Read before Warp, which drops the corners destination() may answer from.
    Vec3 dest = a->destination();
    a->Warp(p);
    if (going) a->SetDestination(dest);
    written_ = p;
}

// An agent off the mesh leaves the transform alone. Otherwise yaw is replaced while the other two
// angles are kept.
void NavMeshAgent::WriteTransform() {
    NavAgent* a = agent();
    if (!a || !a->enabled() || !a->isOnNavMesh()) return;
    Transform& t = transform();
    t.setPosition(a->position());
    Vec3 e = t.eulerAngles();
    t.setEulerAngles(Vec3(e.x, a->yaw(), e.z));
    written_ = t.position();
}

void RegisterNavComponents() {
    ComponentRegistry::Get().Add<NavMeshAgent>();
}

}  // namespace qv
