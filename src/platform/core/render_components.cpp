/*
 * Tracks enabled cameras and renderers and ages trail points. OnEnable and OnDisable keep the
 * camera list and the draw lists in step with the components; Camera::main() picks from the camera
 * list, and LateUpdate lengthens or shortens a trail.
 */
#include "platform/core/render_components.h"

#include "platform/core/component_registry.h"
#include "platform/core/draw_list.h"
#include "platform/core/engine.h"

namespace qv {

namespace {
// Enabled cameras in the order they were enabled.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> cams;
    return cams;
}
}  // namespace

void Camera::OnEnable() {
    LiveCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(LiveCameras(), this);
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : LiveCameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->tag() == "MainCamera") return c;
        // Fallback when no active camera is tagged; the result is null when none is active.
        if (!first) first = c;
    }
    return first;
}

void TrailRenderer::LateUpdate() {
    double now = Engine::Get().clock().time();
    Vec3 p = transform().position();
    if (points.empty() || glm::length(points.back().pos - p) > 0.05f) points.push_back({p, now});
    // Points are appended in time order, so the expired ones form a prefix: with time 0.3 at 10.0,
    // points from 9.6 and 9.8 lose only the first.
    size_t drop = 0;
    while (drop < points.size() && now - points[drop].t > time) ++drop;
    if (drop) points.erase(points.begin(), points.begin() + long(drop));
}

void MeshRenderer::OnEnable() {
    DrawList<MeshRenderer>::Enter(this);
}
void MeshRenderer::OnDisable() {
    DrawList<MeshRenderer>::Leave(this);
}
void TrailRenderer::OnEnable() {
    DrawList<TrailRenderer>::Enter(this);
}
void TrailRenderer::OnDisable() {
    DrawList<TrailRenderer>::Leave(this);
}

void RegisterEngineComponents() {
    auto& r = ComponentRegistry::Get();
    r.Add<Camera>();
    r.Add<MeshRenderer>();
    r.Add<TrailRenderer>();
}

}  // namespace qv
