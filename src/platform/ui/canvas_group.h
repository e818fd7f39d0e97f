#pragma once
// Alpha and input switches for a whole widget subtree. Groups nest: alphas
// multiply, and any group with blocksRaycasts off makes its subtree invisible
// to hit tests (touches pass to what lies behind); interactable off disables
// every selectable below it.
// Lifetime: a component of its game object. Threading: main thread only.
#include "platform/core/field_visitor.h"

namespace qv {

class CanvasGroup : public Component {
  public:
    QV_COMPONENT(CanvasGroup)
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    void Fields(FieldVisitor& v) override {
        v.Field("alpha", alpha);
        v.Field("interactable", interactable);
        v.Field("blocksRaycasts", blocksRaycasts);
    }
};

namespace ui {
// Effective values over the object and its ancestors.
float GroupAlpha(const GameObject* go);
bool GroupInteractable(const GameObject* go);
bool GroupBlocksRaycasts(const GameObject* go);
}  // namespace ui

}  // namespace qv
