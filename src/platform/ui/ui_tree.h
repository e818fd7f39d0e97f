#pragma once
// The widget trees as the event system and the renderer see them: every
// active widget of every canvas in draw order (canvases by sortingOrder, then
// scene order; inside a canvas depth-first in sibling order), with its
// placement on the canvas, its effective alpha, whether it takes hits and
// the mask rectangle that clips it.
// Lifetime: a list is valid until objects change. Threading: main thread only.
#include <vector>

#include "platform/core/field_visitor.h"
#include "platform/ui/ui_math.h"

namespace qv {

class RectTransform;

struct UiNode {
    GameObject* go = nullptr;
    RectTransform* rt = nullptr;
    Affine2 toCanvas;          // local to canvas units
    Rect2 rect;                // local rectangle
    float alpha = 1;           // product of the CanvasGroups above
    bool raycastable = false;  // has a hit-test graphic and no blocking group
    bool interactable = true;
    float scale = 1;  // canvas units per screen pixel
    int canvas = 0;   // index of its canvas in draw order
    // Inside a RectMask: only `clip` (canvas units, axis-aligned) shows and
    // takes hits.
    bool clipped = false;
    Rect2 clip;
};

namespace ui {
// Canvas roots in draw order.
void CollectCanvasRoots(std::vector<RectTransform*>& out);
void BuildDrawList(std::vector<UiNode>& out);
// Top-most widget taking a hit at a screen point (reverse draw order);
// nullptr when nothing does.
GameObject* Raycast(Vec2 screenPos, const std::vector<UiNode>& list);
GameObject* Raycast(Vec2 screenPos);
}  // namespace ui

}  // namespace qv
