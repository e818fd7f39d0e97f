/*
 * Flattens the active widgets of the scene into one list in draw order and answers hit tests from
 * that list. CollectCanvasRoots finds and sorts the canvas roots, BuildDrawList walks each of
 * them, and Walk hands placement, alpha, group flags and clip down from parent to child. Raycast
 * reads the finished list from its end, so what is drawn last is hit first. A list holds raw
 * pointers and must be built again once objects change.
 */
#include "platform/ui/ui_tree.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"

namespace qv::ui {
namespace {
// Stops at the first RectTransform on a branch: widgets below it are reached by Walk and must not
// be listed as roots of their own.
void FindRoots(GameObject* g, std::vector<RectTransform*>& out) {
    if (!g->activeInHierarchy()) return;
    if (auto* rt = g->GetComponent<RectTransform>()) {
        out.push_back(rt);
        return;
    }
    for (auto* c : g->children()) FindRoots(c, out);
}

bool TakesHits(GameObject* g) {
    for (auto& c : g->components()) {
        auto* gr = dynamic_cast<Graphic*>(c.get());
        if (gr && gr->enabled() && gr->raycastTarget) return true;
    }
    return false;
}

// Axis-aligned bounds of a local rectangle on the canvas.
Rect2 CanvasBounds(const Affine2& m, const Rect2& r) {
    // All four corners are needed, since after a rotation any of them can be the extreme one: a 2
    // x 2 square turned by 45 degrees about its centre spans about 2.83 each way.
    Vec2 c[4] = {m.Apply(r.min), m.Apply({r.min.x, r.max.y}), m.Apply(r.max),
                 m.Apply({r.max.x, r.min.y})};
    Rect2 b{c[0], c[0]};
    for (Vec2 p : c) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// A widget clips what it holds when it has a RectMask or is a scroll
// view's viewport (the scroll view itself when it names none).
struct ClipState {
    bool on = false;
    Rect2 rect;
    std::vector<GameObject*> viewports;  // of scroll views above
};

// Also records the viewport of a scroll view in `cs`, so the call has to come before the children
// are walked; the viewport then recognises itself as a mask when its turn comes.
bool Masks(GameObject* g, ClipState& cs) {
    if (auto* m = g->GetComponent<RectMask>(); m && m->enabled()) return true;
    if (auto* sv = g->GetComponent<ScrollView>()) {
        RectTransform* vp = sv->viewport.get();
        if (!vp || vp->gameObject() == g) return true;
        cs.viewports.push_back(vp->gameObject());
    }
    return std::find(cs.viewports.begin(), cs.viewports.end(), g) != cs.viewports.end();
}

// Alpha, flags and `cs` are passed by value, so what a widget changes reaches its own subtree but
// not its siblings.
void Walk(GameObject* g, const Affine2& pm, const Rect2& pr, float alpha, bool blocks, bool inter,
          float scale, int canvas, bool root, ClipState cs, std::vector<UiNode>& out) {
    if (!g->activeInHierarchy()) return;
    auto* rt = g->GetComponent<RectTransform>();
    if (!rt) return;  // a plain object inside a canvas hides nothing, but is not a widget
    UiNode n;
    n.go = g;
    n.rt = rt;
    // A root fills the whole canvas; its own RectTransform placement is not used.
    if (root) {
        n.toCanvas = pm;
        n.rect = pr;
    } else {
        rt->Place(pm, pr, n.toCanvas, n.rect);
    }
    // Groups only narrow what they inherit: alpha 0.5 inside 0.5 gives 0.25, and a child group
    // cannot turn hits back on.
    if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled()) {
        alpha *= std::clamp(cg->alpha, 0.f, 1.f);
        blocks = blocks && cg->blocksRaycasts;
        inter = inter && cg->interactable;
    }
    n.alpha = alpha;
    n.interactable = inter;
    n.raycastable = blocks && TakesHits(g);
    n.scale = scale;
    n.canvas = canvas;
    if (Masks(g, cs)) {
        Rect2 b = CanvasBounds(n.toCanvas, n.rect);
        // Nested masks intersect. The outer max keeps the result from turning inside out: a mask
        // at x 150..200 inside a clip of 0..100 becomes 150..150.
        if (cs.on) {
            b.min = glm::max(b.min, cs.rect.min);
            b.max = glm::max(b.min, glm::min(b.max, cs.rect.max));
        }
        cs.on = true;
        cs.rect = b;
    }
    n.clipped = cs.on;
    n.clip = cs.rect;
    out.push_back(n);
    Affine2 m = n.toCanvas;
    Rect2 r = n.rect;
    for (auto* c : g->children())
        Walk(c, m, r, alpha, blocks, inter, scale, canvas, false, cs, out);
}
}  // namespace

void CollectCanvasRoots(std::vector<RectTransform*>& out) {
    out.clear();
    if (!Engine::Exists()) return;
    for (auto* r : Engine::Get().Roots()) FindRoots(r, out);
    // The stable sort keeps scene order among equal sortingOrder values; a root without a Canvas
    // counts as 0.
    std::stable_sort(out.begin(), out.end(), [](RectTransform* a, RectTransform* b) {
        auto* ca = a->GetComponent<Canvas>();
        auto* cb = b->GetComponent<Canvas>();
        return (ca ? ca->sortingOrder : 0) < (cb ? cb->sortingOrder : 0);
    });
}

void BuildDrawList(std::vector<UiNode>& out) {
    out.clear();
    std::vector<RectTransform*> roots;
    CollectCanvasRoots(roots);
    int idx = 0;
    for (auto* rt : roots) {
        Vec2 ref = ReferenceOf(rt);
        Rect2 full{Vec2(0), CanvasSize(ref)};
        Walk(rt->gameObject(), Affine2{}, full, 1, true, true, CanvasScale(ref), idx++, true, {},
             out);
    }
}

GameObject* Raycast(Vec2 screenPos, const std::vector<UiNode>& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!it->raycastable) continue;
        // `scale` turns pixels into canvas units: at 2, pixel (100, 50) tests as (200, 100).
        if (it->clipped && !it->clip.Contains(screenPos * it->scale)) continue;
        Affine2 inv;
        if (!it->toCanvas.Inverse(inv)) continue;
        if (!it->rect.Contains(inv.Apply(screenPos * it->scale))) continue;
        // Every enabled filter on the widget must accept the point, given in screen pixels. A
        // refusal lets the search go on to widgets underneath.
        bool ok = true;
        for (auto& c : it->go->components())
            if (auto* f = dynamic_cast<HitTestFilter*>(c.get()); f && c->enabled())
                ok = ok && f->IsRaycastLocationValid(screenPos);
        if (ok) return it->go;
    }
    return nullptr;
}

GameObject* Raycast(Vec2 screenPos) {
    std::vector<UiNode> list;
    BuildDrawList(list);
    return Raycast(screenPos, list);
}

}  // namespace qv::ui
