#pragma once
#include <functional>
// Small components that adjust scale, trails, batching and the interface
// layout.
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

// Keeps a world scale of `localScale` on every axis, whatever the parents do.
class IgnoreScale : public Component {
  public:
    QV_COMPONENT(IgnoreScale)
    float localScale = 1;
    void Fields(FieldVisitor& v) override { v.Field("localScale", localScale); }
    void Start() override;
};

// Clears its object's trail each time it becomes active.
class ResetTrailEffPos : public Component {
  public:
    QV_COMPONENT(ResetTrailEffPos)
    void OnEnable() override;
};

// Marks the static meshes of the listed objects for merged drawing; the
// objects stay where they are in the hierarchy.
class ManualBatch : public Component {
  public:
    QV_COMPONENT(ManualBatch)
    std::vector<Ref<GameObject>> Objects;
    int mergedCount = 0;  // meshes merged (for tests and statistics)
    void Fields(FieldVisitor& v) override { v.Field("Objects", Objects); }
    void Start() override;
};

// Shrinks its object on screens taller than 16:9.
class UIScale : public Component {
  public:
    QV_COMPONENT(UIScale)
    void Start() override;
};

// Keeps its rectangle's top edge below the unsafe top strip.
class UISafeArea : public Component {
  public:
    QV_COMPONENT(UISafeArea)
    void Start() override;
};

// The interface canvas: reference resolution and screen-to-canvas mapping.
class UICanvas : public Component {
  public:
    QV_COMPONENT(UICanvas)
    static UICanvas* inst;
    Vec2 referenceResolution{1080, 1920};
    Ref<GameObject> mUICanvas, mUICam;
    UICanvas();
    ~UICanvas() override;
    void Fields(FieldVisitor& v) override {
        v.Field("referenceResolution", referenceResolution);
        v.Field("mUICanvas", mUICanvas);
        v.Field("mUICam", mUICam);
    }
    float uiscale() const;
    // Screen pixels to canvas units about the screen centre.
    Vec2 transpos(Vec2 pos) const;
};

// Makes the screen template `path` under `parent` (nullptr: the interface
// canvas, else the launcher's canvas). `made` says whether the screen came
// up (its component registered itself); when the template fails or it did
// not, the error names `what` and nothing is left behind. False then.
bool MakeScreen(const char* path, GameObject* parent, const char* what,
                const std::function<bool()>& made);

}  // namespace qv
