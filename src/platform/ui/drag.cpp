/*
 * Lets an icon be dragged as a floating copy on the canvas root while the original is dimmed.
 * WantsDrag tells a drag from a scroll of the list around it; OnBeginDrag then makes the copy,
 * OnDrag moves it, and EndFloat removes it. Copies are kept in floating_ by pointer id, so several
 * pointers can drag at once.
 */
#include "platform/ui/drag.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_tree.h"

namespace qv {
namespace {
constexpr float kDimmed = 0.25f;

// The search starts at the parent, so a ScrollView on the object itself does not count.
ScrollView* ListAbove(GameObject* g) {
    for (g = g ? g->parent() : nullptr; g; g = g->parent())
        if (auto* sv = g->GetComponent<ScrollView>(); sv && sv->isActiveAndEnabled()) return sv;
    return nullptr;
}
}  // namespace

Image* Drag::carried() const {
    GameObject* g = icon.get() ? icon.get() : gameObject();
    return g ? g->GetComponent<Image>() : nullptr;
}

GameObject* Drag::floating(int pointerId) const {
    auto it = floating_.find(pointerId);
    return it == floating_.end() ? nullptr : it->second.get();
}

bool Drag::WantsDrag(const PointerData& e) {
    Image* img = carried();
    if (!img || !img->isActiveAndEnabled()) return false;
    ScrollView* list = ListAbove(gameObject());
    if (!list) return true;
    const Vec2 d = e.position - e.pressPosition;
    // In a vertical-only list a move of (3, 10) runs along the list and must be held for
    // holdToDrag first, while (10, 3) starts a drag at once. Equal parts count as vertical.
    const bool along = std::fabs(d.y) >= std::fabs(d.x) ? list->vertical : list->horizontal;
    return !along || e.heldFor >= holdToDrag;
}

void Drag::OnBeginDrag(const PointerData& e) {
    Image* img = carried();
    auto* rt = GetComponent<RectTransform>();
    RectTransform* root = ui::CanvasRootOf(rt);
    if (!img || !root) return;
    EndFloat(e.pointerId);  // a lost end of an earlier drag of this pointer
    GameObject* copy = Engine::Get().Create("icon", root->gameObject());
    auto* crt = copy->AddComponent<RectTransform>();
    // Anchored to the canvas's lower-left corner, the origin of the positions that Follow assigns.
    crt->anchorMin = crt->anchorMax = Vec2(0);
    // The icon's own size when its sprite has none.
    if (auto* irt = img->GetComponent<RectTransform>()) crt->sizeDelta = irt->rect().size();
    auto* ci = copy->AddComponent<Image>();
    ci->SetSprite(img->sprite);
    ci->raycastTarget = false;
    ci->SetNativeSize();
    // Keeps hit tests from finding the copy itself under the pointer, including the one in Follow.
    copy->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    floating_[e.pointerId] = Ref<GameObject>(copy);
    img->color.a = kDimmed;
    Follow(copy, e);
}

void Drag::OnDrag(const PointerData& e) {
    if (GameObject* copy = floating(e.pointerId)) Follow(copy, e);
}

void Drag::OnEndDrag(const PointerData& e) {
    EndFloat(e.pointerId);
}

// EndFloat erases the entry it is given, so the loop takes the first one afresh each time.
void Drag::OnDisable() {
    while (!floating_.empty()) EndFloat(floating_.begin()->first);
}

void Drag::Follow(GameObject* copy, const PointerData& e) {
    auto* crt = copy->GetComponent<RectTransform>();
    RectTransform* root = crt ? crt->parentRect() : nullptr;
    if (!root) return;
    crt->anchoredPosition = ui::ScreenToCanvas(e.position, ui::ReferenceOf(root));
    // The plane's orientation: the widget under the pointer's, or the canvas's.
    float deg = 0;
    GameObject* under = dragOnSurfaces ? ui::Raycast(e.position) : nullptr;
    if (auto* urt = under ? under->GetComponent<RectTransform>() : nullptr) {
        Vec2 c[4];
        urt->GetCanvasCorners(c);
        // The edge from corner 0 to corner 3 gives the tilt, so (10, 10) means 45 degrees; an edge
        // of almost no length leaves it at 0.
        const Vec2 x = c[3] - c[0];
        if (glm::dot(x, x) > 1e-6f) deg = std::atan2(x.y, x.x) * 57.2957795f;
    }
    copy->transform().setLocalEulerAngles(Vec3(0, 0, deg));
}

void Drag::EndFloat(int pointerId) {
    auto it = floating_.find(pointerId);
    if (it == floating_.end()) return;
    if (GameObject* copy = it->second.get()) {
        copy->SetActive(false);
        Engine::Get().Destroy(copy);
    }
    floating_.erase(it);
    // The icon stays dimmed until the last pointer's copy is gone.
    if (floating_.empty())
        if (Image* img = carried()) img->color.a = 1;
}

}  // namespace qv
