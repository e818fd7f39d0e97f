/*
 * Turns the floors and solid colliders under a layout root into one walk mesh and publishes it.
 * Awake gathers the input, tries the baked mesh stored for the layout's template, builds one if
 * that is missing or refused, and only then registers itself as current and gives the mesh to the
 * navigation system. OnDestroy undoes both registrations if they still point here.
 */
#include "battle/level/lvl_walk_mesh.h"

#include <algorithm>
#include <vector>

#include "battle/level/lvl_gate.h"
#include "combat/actor/actor.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/nav/nav_components.h"
#include "platform/physics/layer_matrix.h"
#include "platform/physics/physics_components.h"
#include "shell/layers.h"

namespace qv {

namespace {
Ref<LvlWalkMesh> gCurrent;

// Climbs the parents too, so a collider on a child of a gate is left out along with the gate.
bool IsGate(const GameObject* g) {
    for (; g; g = g->parent())
        if (g->GetComponent<LvlGate>()) return true;
    return false;
}
}  // namespace

NavBuildInput LvlWalkMesh::Gather(GameObject& root, float agentRadius) {
    NavBuildInput in;
    in.agentRadius = agentRadius;
    std::vector<LvlFloor*> floors;
    root.GetComponentsInChildren(floors, true);
    for (LvlFloor* f : floors) {
        const Transform& t = f->transform();
        Vec3 s = t.lossyScale();
        NavFloor nf;
        nf.center = t.position();
        // Scale may be negative on a mirrored object, hence abs. The y of size runs along z: scale
        // (-10, 1, 6) with size (1, 1) gives a floor of 10 by 6.
        nf.size = Vec2(std::abs(s.x) * f->size.x, std::abs(s.z) * f->size.y);
        nf.yaw = t.eulerAngles().y;
        in.floors.push_back(nf);
    }
    std::vector<Collider*> cols;
    root.GetComponentsInChildren(cols, true);
    for (Collider* c : cols) {
        GameObject* g = c->gameObject();
        const int l = g->layer();
        if (c->isTrigger || (l != layer::Wall && l != layer::Obstacle) || IsGate(g) ||
            g->GetComponentInParent<Actor>())
            continue;
        const Transform& t = c->transform();
        Vec3 s = glm::abs(t.lossyScale());
        Vec3 center = t.TransformPoint(c->center);
        if (c->shape == ShapeType::Box) {
            NavBoxObstacle b;
            b.center = center;
            b.size = c->size * s;
            b.yaw = t.eulerAngles().y;
            in.boxes.push_back(b);
        } else {
            NavCircleObstacle o;
            o.center = center;
            // Shapes other than boxes become upright circles, widened by the larger horizontal
            // scale: radius 0.5 under scale (2, 1, 3) gives 1.5. The height is kept at 0.5 or
            // more.
            o.radius = c->radius * std::max(s.x, s.z);
            o.height = std::max(c->height * s.y, 0.5f);
            in.circles.push_back(o);
        }
    }
    return in;
}

void LvlWalkMesh::Awake() {
    std::string err;
    const NavBuildInput in = Gather(*gameObject(), agentRadius);
    const std::string& layout = gameObject()->templatePath();
    if (!layout.empty())
        if (auto bytes = Resources::Get().Bytes(BakedPath(layout))) {
            mesh_ = NavMesh::FromBaked(*bytes, in, &err);
            baked_ = mesh_ != nullptr;
            if (!mesh_)
                log::Warn("walk mesh of " + layout + ": the baked one is not taken (" + err +
                          "), building it");
        }
    if (!mesh_) mesh_ = NavMesh::Build(in, &err);
    if (!mesh_) {
        log::Error("walk mesh of " + gameObject()->name() + " not built: " + err);
        return;
    }
    gCurrent = this;
    if (NavSystem* n = NavSystem::Current()) n->SetNavigation(mesh_.get());
}

void LvlWalkMesh::OnDestroy() {
    // The navigation system holds a plain pointer to a mesh that dies with this component, so it
    // must be withdrawn. The comparison leaves a mesh alone that another layout has set since.
    if (NavSystem* n = NavSystem::Current(); n && mesh_ && n->navigation() == mesh_.get())
        n->SetNavigation(nullptr);
    if (gCurrent.get() == this) gCurrent.reset();
}

const NavMesh* LvlWalkMesh::Current() {
    LvlWalkMesh* w = gCurrent.get();
    return w ? w->mesh() : nullptr;
}

}  // namespace qv
