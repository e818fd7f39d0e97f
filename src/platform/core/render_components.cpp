#include "platform/core/render_components.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace qv {

Camera* Camera::main() {
    if (!Engine::Exists()) return nullptr;
    Camera* first = nullptr;
    for (auto* r : Engine::Get().Roots()) {
        std::vector<Camera*> cams;
        r->GetComponentsInChildren(cams);
        for (auto* c : cams) {
            if (!c->isActiveAndEnabled()) continue;
            if (c->gameObject()->tag() == "MainCamera") return c;
            if (!first) first = c;
        }
    }
    return first;
}

void TrailRenderer::LateUpdate() {
    double now = Engine::Get().clock().time();
    Vec3 p = transform().position();
    if (points.empty() || glm::length(points.back().pos - p) > 0.05f) points.push_back({p, now});
    size_t drop = 0;
    while (drop < points.size() && now - points[drop].t > time) ++drop;
    if (drop) points.erase(points.begin(), points.begin() + long(drop));
}

void RegisterEngineComponents() {
    auto& r = ComponentRegistry::Get();
    r.Add<Camera>();
    r.Add<MeshRenderer>();
    r.Add<TrailRenderer>();
}

}  // namespace qv
