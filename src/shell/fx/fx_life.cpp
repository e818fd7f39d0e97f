/*
 * Drives an effect by its age: enabling restarts it, Update advances and repaints it, and expiry
 * deactivates the object until it is shown again. Paint works from scales captured once, so
 * repeated showings do not compound the growth.
 */
#include "shell/fx/fx_life.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/render_components.h"

namespace qv {

void FxLife::Capture() {
    std::vector<MeshRenderer*> meshes;
    gameObject()->GetComponentsInChildren(meshes);
    for (MeshRenderer* m : meshes)
        parts_.push_back({Ref<GameObject>(m->gameObject()), m->transform().localScale()});
}

void FxLife::OnEnable() {
    age_ = 0;
    Paint();
}

void FxLife::Update() {
    float dt = Engine::Get().clock().deltaTime();
    if (!(dt >= 0) || dt > 1) dt = 0;
    age_ += dt;
    // A zero, negative or NaN life hides the effect on its first update.
    if (!(life > 0) || age_ >= life) {
        gameObject()->SetActive(false);
        return;
    }
    if (GameObject* f = follow.get()) transform().setPosition(f->transform().position());
    Paint();
}

void FxLife::Paint() {
    // Made from its template, the effect is enabled before its parts exist.
    if (parts_.empty()) Capture();
    const float k = life > 0 ? std::clamp(age_ / life, 0.f, 1.f) : 1.f;
    const float g = std::isfinite(grow) ? grow : 1.f;
    for (Part& p : parts_) {
        GameObject* go = p.go.get();
        if (!go) continue;
        // With grow 3 at half the life, the factor is 2 and the fade is 0.5.
        go->transform().setLocalScale(p.scale * (1 + (g - 1) * k));
        if (auto* m = go->GetComponent<MeshRenderer>()) m->fade = 1 - k;
    }
}

}  // namespace qv
