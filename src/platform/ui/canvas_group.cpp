/*
 * Climbs from an object through its parents to combine their CanvasGroups; a disabled group counts
 * as absent, and a null object gives alpha 1 or true.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>

namespace qv::ui {

// Nested alphas of 0.5 and 0.5 give 0.25.
float GroupAlpha(const GameObject* go) {
    float a = 1;
    for (; go; go = go->parent())
        if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled())
            a *= std::clamp(g->alpha, 0.f, 1.f);
    return a;
}

bool GroupInteractable(const GameObject* go) {
    for (; go; go = go->parent())
        if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable)
            return false;
    return true;
}

bool GroupBlocksRaycasts(const GameObject* go) {
    for (; go; go = go->parent())
        if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts)
            return false;
    return true;
}

}  // namespace qv::ui
