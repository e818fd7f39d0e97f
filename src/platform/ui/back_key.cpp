/*
 * Takes the frame's back press and offers it first to the last pressable BackButton found across
 * the engine's roots, then to a shared list of weakly held fallbacks, oldest first.
 */
#include "platform/ui/back_key.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/ui/selectable.h"

namespace qv {

namespace {
std::vector<std::weak_ptr<BackKey::Fallback>>& Fallbacks() {
    static std::vector<std::weak_ptr<BackKey::Fallback>> all;
    return all;
}

// The last shown, pressable BackButton under `g`, in hierarchy order.
void Last(GameObject* g, Button*& found) {
    if (!g->activeInHierarchy()) return;
    if (g->GetComponent<BackButton>())
        if (auto* b = g->GetComponent<Button>(); b && b->interactable) found = b;
    // Children come after their parent, so a deeper or later match overwrites an earlier one.
    for (GameObject* c : g->children()) Last(c, found);
}
}  // namespace

void BackKey::Update() {
    if (input::BackPressed()) Press();
}

bool BackKey::Press() {
    Button* top = nullptr;
    for (GameObject* r : Engine::Get().Roots()) Last(r, top);
    if (top) {
        top->Click();
        return true;
    }
    auto& all = Fallbacks();
    for (size_t i = 0; i < all.size();) {
        // The locked pointer keeps the function alive through its own call, even if that call
        // drops the token.
        auto fn = all[i].lock();
        if (!fn) {
            all.erase(all.begin() + long(i));
            continue;
        }
        if ((*fn)()) return true;
        ++i;
    }
    return false;
}

BackKey::Token BackKey::AddFallback(Fallback fn) {
    // The list holds only a weak reference, so discarding the token ends the fallback.
    auto t = std::make_shared<Fallback>(std::move(fn));
    Fallbacks().push_back(t);
    return t;
}

}  // namespace qv
