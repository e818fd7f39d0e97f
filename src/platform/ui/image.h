#pragma once
// A coloured or textured rectangle: a sprite from the resource store (none
// draws a plain colour), a tint, and a fill amount that shows part of it
// (horizontal, vertical or radial, as a progress bar or cooldown dial).
// Lifetime: a component of its game object. Threading: main thread only.
#include <string>
#include <vector>

#include "platform/ui/graphic.h"

namespace qv {

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Graphic {
  public:
    QV_COMPONENT(Image)
    std::string sprite;               // resource path, "" for a plain colour
    std::string fillMethod = "none";  // "none", "horizontal", "vertical", "radial"
    float fillAmount = 1;             // 0 to 1
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from
    // the bottom, 1 from the top. Radial: starts at the top.
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Look of a plain (unfilled) image: rounded corners of this radius and a
    // soft drop shadow this far below it, both in canvas units (0: none).
    // A pressed button's image sinks onto its shadow.
    float cornerRadius = 0;
    float shadow = 0;
    // A plain image drawn as a frame instead: its colour at the rectangle's
    // edges fading to clear `edge` canvas units inside (0: filled as usual).
    float edge = 0;

    void SetSprite(std::string path) { sprite = std::move(path); }
    FillMethod fill() const;
    // Sizes the rectangle to the sprite's own size; false without a sprite.
    bool SetNativeSize();
    // The visible part as triangles in unit coordinates of the rectangle
    // ((0,0) lower-left, (1,1) upper-right), three points per triangle.
    void FillTriangles(std::vector<Vec2>& out) const;

    void Fields(FieldVisitor& v) override {
        GraphicFields(v);
        v.Field("sprite", sprite);
        v.Field("fillMethod", fillMethod);
        v.Field("fillAmount", fillAmount);
        v.Field("fillOrigin", fillOrigin);
        v.Field("fillClockwise", fillClockwise);
        v.Field("cornerRadius", cornerRadius);
        v.Field("shadow", shadow);
        v.Field("edge", edge);
    }
};

}  // namespace qv
