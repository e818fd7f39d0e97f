#pragma once
// Components the renderer draws. They hold only data, so the headless backend
// runs the same scenes; the window backend reads them each frame from their
// draw lists (platform/core/draw_list.h).
// Lifetime: owned by their game objects. Threading: main thread only.
#include <string>
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

// The camera; the first enabled one tagged "MainCamera" is Camera::main().
class Camera : public Component {
  public:
    QV_COMPONENT(Camera)
    float fieldOfView = 50;
    float nearClip = 0.3f, farClip = 200;
    Color background{0.12f, 0.14f, 0.18f, 1};
    static Camera* main();
    // Enabled cameras register themselves, so main() needs no scene walk.
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override {
        v.Field("fieldOfView", fieldOfView);
        v.Field("near", nearClip);
        v.Field("far", farClip);
        v.Field("background", background);
    }
};

// A primitive model part: box, sphere, cylinder, capsule, cone or plane.
// Materials: "lit", "unlit", "ice", "floor" (lit with generated tiles and
// noise), "ground" (lit with generated noise, for land around rooms),
// "glow" (unlit, pulsing brighter: the way on, embers).
class MeshRenderer final : public Component {
  public:
    QV_COMPONENT(MeshRenderer)
    std::string mesh = "box";
    Color color;
    std::string material = "lit";  // "lit", "unlit", or a named material
    bool castShadow = true;
    // Set while a material swap (e.g. a frozen look) replaces `material`.
    std::string overrideMaterial;
    // Merged into a static batch (drawn with its batch root).
    bool batched = false;
    // Look state set each frame by animation, not saved: 0..1 toward white
    // (a hit flash) and a fade multiplied into the colour's alpha.
    float flash = 0;
    float fade = 1;
    int drawSlot = -1;  // place in DrawList<MeshRenderer>
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override {
        v.Field("mesh", mesh);
        v.Field("color", color);
        v.Field("material", material);
        v.Field("castShadow", castShadow);
    }
};

// A trail left behind by a moving object.
class TrailRenderer : public Component {
  public:
    QV_COMPONENT(TrailRenderer)
    float time = 0.3f;
    float width = 0.2f;
    Color color;
    struct Point {
        Vec3 pos;
        double t;
    };
    std::vector<Point> points;
    int drawSlot = -1;  // place in DrawList<TrailRenderer>
    // Forgets the drawn trail (a reused effect does not streak from its old place).
    void Clear() { points.clear(); }
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override {
        v.Field("time", time);
        v.Field("width", width);
        v.Field("color", color);
    }
};

// Registers the engine's own components with the component registry.
void RegisterEngineComponents();

}  // namespace qv
