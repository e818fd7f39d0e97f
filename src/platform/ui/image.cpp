/*
 * Works out an image's size and which part of it is visible. SetNativeSize chooses the sizeDelta
 * that makes the final size equal the sprite's. FillTriangles reads the method through fill(),
 * limits the amount to 0 to 1 and emits a quad or, for a radial fill, a fan of triangles.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/det_math.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/rect_transform.h"

namespace qv {

FillMethod Image::fill() const {
    if (fillMethod == "horizontal") return FillMethod::Horizontal;
    if (fillMethod == "vertical") return FillMethod::Vertical;
    if (fillMethod == "radial") return FillMethod::Radial;
    // Any other text means no fill, so the whole image shows whatever fillAmount is.
    return FillMethod::None;
}

bool Image::SetNativeSize() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || sprite.empty()) return false;
    auto s = Resources::Get().Sprite(sprite);
    if (!s) {
        log::Error("Image: no sprite " + sprite);
        return false;
    }
    // The anchors may stretch; native size sets the final size.
    Vec2 stretch = rt->isCanvasRoot() ? Vec2(0) : rt->rect().size() - rt->sizeDelta;
    // With a stretch of 300, a sprite 64 wide gets a sizeDelta of -236, and 300 - 236 is 64 again.
    rt->sizeDelta = Vec2(s->width, s->height) - stretch;
    return true;
}

namespace {
void Quad(std::vector<Vec2>& out, Vec2 a, Vec2 b) {
    out.insert(out.end(), {a, {a.x, b.y}, b, a, b, {b.x, a.y}});
}
// Point where a ray from the centre at `ang` leaves the unit square.
Vec2 Edge(float ang) {
    Vec2 d(det::Cos(ang), det::Sin(ang));
    // Brings the larger component to 0.5, which puts the point on the border: 45 degrees gives (1,
    // 1).
    float k = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    return Vec2(0.5f) + d * k;
}
}  // namespace

void Image::FillTriangles(std::vector<Vec2>& out) const {
    // A clamp would let NaN through, so non-finite amounts become 0.
    float f = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.f, 1.f) : 0.f;
    FillMethod m = fill();
    if (m == FillMethod::None || f >= 1) return Quad(out, Vec2(0), Vec2(1));
    if (f <= 0) return;
    switch (m) {
        case FillMethod::Horizontal:
            return fillOrigin == 1 ? Quad(out, {1 - f, 0}, {1, 1}) : Quad(out, {0, 0}, {f, 1});
        case FillMethod::Vertical:
            return fillOrigin == 1 ? Quad(out, {0, 1 - f}, {1, 1}) : Quad(out, {0, 0}, {1, f});
        default:
            break;
    }
    // Radial: a fan from the centre, starting at the top, through every
    // corner the sweep passes.
    const float twoPi = 6.2831853f, start = twoPi / 4;
    const float dir = fillClockwise ? -1.f : 1.f;
    float sweep = f * twoPi;
    std::vector<float> steps{0.f, sweep};
    for (int c = 0; c < 4; ++c) {
        float corner = twoPi / 8 + c * twoPi / 4;  // 45, 135, 225, 315 degrees
        // Angle from the top to this corner along the sweep, brought below a full turn. Clockwise,
        // the 45 degree corner comes at 45 and the 135 degree one at 315, so a fill of 0.25 passes
        // only the first and gives two triangles.
        float s = std::fmod((corner - start) * dir + 2 * twoPi, twoPi);
        if (s > 0 && s < sweep) steps.push_back(s);
    }
    std::sort(steps.begin(), steps.end());
    for (size_t i = 0; i + 1 < steps.size(); ++i)
        out.insert(out.end(),
                   {Vec2(0.5f), Edge(start + dir * steps[i]), Edge(start + dir * steps[i + 1])});
}

}  // namespace qv
