#pragma once
// Navigation on game objects. NavSystem owns the agents of an engine and
// steps them before Update each frame on game time; a NavMeshAgent component
// is one agent whose position and yaw it writes to the object's transform.
// The level hands the system its walk mesh (SetNavigation) when it loads.
// A transform moved by code places the agent there again (its destination is
// kept); a walking agent moved by at most kNudge (pushed by a neighbour) keeps
// its path too.
// Lifetime: one NavSystem per Engine, made after it and destroyed before it
// (NavSystem::Current() is the live one, or nullptr); the INavigation it is
// given must outlive its use. Threading: main thread only.
#include "platform/core/field_visitor.h"
#include "platform/nav/nav_agent.h"

namespace qv {

class Engine;
class NavMeshAgent;

class NavSystem {
  public:
    explicit NavSystem(Engine& engine, const INavigation* nav = nullptr);
    ~NavSystem();
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    static NavSystem* Current();
    NavAgents& agents() { return agents_; }
    const INavigation* navigation() const { return agents_.navigation(); }
    void SetNavigation(const INavigation* nav) { agents_.SetNavigation(nav); }

    void Step(float dt);

  private:
    friend class NavMeshAgent;
    Engine& engine_;
    NavAgents agents_;
    std::vector<Ref<NavMeshAgent>> comps_;
    int hook_ = 0;
};

class NavMeshAgent : public Component {
  public:
    QV_COMPONENT(NavMeshAgent)
    NavAgentParams params;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The agent, or nullptr without a NavSystem. Use it for destination,
    // path state and speeds; ApplyParams() after changing `params`.
    NavAgent* agent() const;
    void ApplyParams();

    static constexpr float kNudge = 0.3f;

  private:
    friend class NavSystem;
    void SyncFromTransform();
    void WriteTransform();
    NavAgentId id_;
    NavSystem* system_ = nullptr;
    Vec3 written_{0};
};

void RegisterNavComponents();

}  // namespace qv
