#pragma once
// Things drawn in the world for game code to place: a text or a bar that
// floats over a point (hit numbers, hp bars; drawn facing the screen at a
// fixed size on top of the 3D pass), a unit's ring and outline, a light, and
// a small burst of particles.
// They hold data only; the renderer reads them each frame, the texts, bars,
// lights and bursts from their draw lists (platform/core/draw_list.h).
// Lifetime: components of their game objects. Threading: main thread only.
#include <string>
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

// A text over the object's position plus `offset` (world units).
class WorldText : public Component {
  public:
    QV_COMPONENT(WorldText)
    std::string text;
    Color color;
    float fontSize = 40;  // canvas units of the reference 1080 x 1920 canvas
    Vec3 offset{0};
    // A dark rim drawn around it keeps it readable on any floor (hit numbers).
    bool shadow = false;
    // Texts are drawn in rising layer order, over every bar.
    int layer = 0;
    int drawSlot = -1;  // place in DrawList<WorldText>
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override {
        v.Field("text", text);
        v.Field("color", color);
        v.Field("fontSize", fontSize);
        v.Field("offset", offset);
        v.Field("shadow", shadow);
        v.Field("layer", layer);
    }
};

// A bar over the object (an hp bar): `fill` of it in fillColor over
// backColor, framed by `outline` pixels of outlineColor (none at 0).
class WorldBar : public Component {
  public:
    QV_COMPONENT(WorldBar)
    float fill = 1;
    Vec2 size{120, 14};  // canvas units
    Vec3 offset{0, 2, 0};
    Color fillColor{0.9f, 0.15f, 0.15f, 1};
    Color backColor{0, 0, 0, 0.6f};
    Color outlineColor{0.04f, 0.04f, 0.06f, 0.9f};
    float outline = 2;  // canvas units
    int drawSlot = -1;  // place in DrawList<WorldBar>
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override {
        v.Field("fill", fill);
        v.Field("size", size);
        v.Field("offset", offset);
        v.Field("fillColor", fillColor);
        v.Field("backColor", backColor);
        v.Field("outlineColor", outlineColor);
        v.Field("outline", outline);
    }
};

// A unit's marks: a ring on the ground around its feet (`radius` and
// `width` in world units, none at width 0) and, with `outline`, its
// model's shape drawn in outlineColor wherever something stands between it
// and the camera, so it is found behind a wall or a big monster.
class UnitMarker : public Component {
  public:
    QV_COMPONENT(UnitMarker)
    Color color{0.2f, 0.45f, 0.95f, 0.85f};
    float radius = 0.6f;
    float width = 0.08f;
    bool outline = false;
    Color outlineColor{0.35f, 0.6f, 1, 0.6f};
    void Fields(FieldVisitor& v) override {
        v.Field("color", color);
        v.Field("radius", radius);
        v.Field("width", width);
        v.Field("outline", outline);
        v.Field("outlineColor", outlineColor);
    }
};

// The one directional light of the lit material (the first enabled one);
// it shines along its transform's forward axis. Ambient light blends from
// `groundAmbient` on faces looking down to `ambient` (the sky) on faces
// looking up; a rim of `rimColor` outlines shapes against any floor.
// `shadows` picks how things cast: "soft" (a shadow map fitted to the view,
// filtered edges), "blob" (round dark spots under objects, the cheap way) or
// "off"; anything else reads as "soft".
class DirectionalLight : public Component {
  public:
    QV_COMPONENT(DirectionalLight)
    Color color{1, 0.97f, 0.9f, 1};
    float intensity = 1;
    Color ambient{0.35f, 0.38f, 0.45f, 1};
    Color groundAmbient{0.24f, 0.22f, 0.2f, 1};
    Color rimColor{0.35f, 0.38f, 0.45f, 1};
    std::string shadows = "soft";
    float shadowStrength = 0.6f;  // share of the direct light a shadow takes away
    // The first enabled one, from its draw list (no scene walk).
    static DirectionalLight* main();
    int drawSlot = -1;  // place in DrawList<DirectionalLight>
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override {
        v.Field("color", color);
        v.Field("intensity", intensity);
        v.Field("ambient", ambient);
        v.Field("groundAmbient", groundAmbient);
        v.Field("rimColor", rimColor);
        v.Field("shadows", shadows);
        v.Field("shadowStrength", shadowStrength);
    }
};

// A burst of `count` particles flying out from the object when it becomes
// active, slowing under gravity and fading over `life` seconds (game time).
// They leave within `spread` of the object's up axis (1: the whole upper
// half, toward 0: a narrowing cone), or, with `ring`, flat along the
// ground around it; each one's size goes from `size` to `size * grow`.
class ParticleBurst : public Component {
  public:
    QV_COMPONENT(ParticleBurst)
    int count = 16;
    float speed = 4, life = 0.6f, size = 0.15f, gravity = -6;
    Color color{1, 0.8f, 0.3f, 1};
    int seed = 1;
    bool loop = false;
    float spread = 1;
    bool ring = false;
    float grow = 0.5f;

    struct Particle {
        Vec3 pos;
        float size;
        Color color;
    };
    float age() const { return age_; }
    bool finished() const { return !loop && age_ >= life; }
    void Restart() { age_ = 0; }
    // The live particles now, in world space.
    void Particles(std::vector<Particle>& out) const;

    int drawSlot = -1;  // place in DrawList<ParticleBurst>
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(FieldVisitor& v) override {
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("life", life);
        v.Field("size", size);
        v.Field("gravity", gravity);
        v.Field("color", color);
        v.Field("seed", seed);
        v.Field("loop", loop);
        v.Field("spread", spread);
        v.Field("ring", ring);
        v.Field("grow", grow);
    }

  private:
    float age_ = 0;
};

}  // namespace qv
