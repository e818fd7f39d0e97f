/*
 * Animates the arrow by setting mesh fades and moving chevron groups along local z. OnEnable
 * restarts the clock and Update advances it; both hand the time to Paint, which collects the parts
 * when it has none and asks Lit for each chevron's brightness.
 */
#include "battle/level/way_on_arrow.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/render_components.h"

namespace qv {

float WayOnArrow::Lit(float t, float period, int i, int n) {
    if (!(period > 0) || n <= 0) return 1.f;
    // The wave's place along the chevrons, 0 to 1, and how far behind it
    // this one is.
    const float wave = t / period - std::floor(t / period);
    // With n = 4, i = 1 and the wave at 0.5, the centre is 0.375, behind is 0.125 and the result
    // is about 0.82. The floor below wraps a negative distance, so a chevron ahead of the wave
    // still fades from the last lap.
    float behind = wave - (float(i) + 0.5f) / float(n);
    behind -= std::floor(behind);
    const float k = 1.f - behind;
    return 0.45f + 0.55f * k * k * k;
}

void WayOnArrow::Capture() {
    parts_.clear();
    chevrons_ = 0;
    for (GameObject* c : gameObject()->children()) {
        const std::string_view name = c->name();
        const bool chevron = name.starts_with("chevron");
        if (!chevron && !name.starts_with("glow")) continue;
        std::vector<MeshRenderer*> meshes;
        c->GetComponentsInChildren(meshes);
        for (MeshRenderer* m : meshes)
            parts_.push_back({Ref<MeshRenderer>(m), Ref<GameObject>(c), chevron ? chevrons_ : -1,
                              c->transform().localPosition().z});
        if (chevron) ++chevrons_;
    }
}

void WayOnArrow::OnEnable() {
    t_ = 0;
    Paint(t_);
}

void WayOnArrow::Update() {
    float dt = Engine::Get().clock().deltaTime();
    if (!(dt >= 0) || dt > 1) dt = 0;
    t_ += dt;
    // Wrapping at a whole number of periods keeps the float small without a jump in the wave.
    if (period > 0) t_ = std::fmod(t_, period * 64.f);
    Paint(t_);
}

void WayOnArrow::Paint(float t) {
    // Made from its template, the arrow is enabled before its parts exist.
    if (parts_.empty()) Capture();
    const float wave = period > 0 ? t / period : 0.f;
    const float breathe = 0.75f + 0.25f * std::cos(6.2831853f * wave);
    for (Part& p : parts_) {
        MeshRenderer* m = p.mesh.get();
        if (!m) continue;
        if (p.chevron < 0) {
            m->fade = breathe;
            continue;
        }
        const float lit = Lit(t, period, p.chevron, chevrons_);
        m->fade = lit;
        if (GameObject* g = p.group.get()) {
            Vec3 at = g->transform().localPosition();
            at.z = p.z + lift * (lit - 0.45f) / 0.55f;
            g->transform().setLocalPosition(at);
        }
    }
}

}  // namespace qv
