#include "shell/camera_frame.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

// The screen's centre column, row by row (y -1 bottom to 1 top), per unit of
// the camera's height above the ground: how far ahead the row meets the
// ground and how wide the screen is there (half of it).
struct Rows {
    Vec3 fwd, up;
    float tv = 0, th = 0;
    Vec3 Ray(float y) const { return fwd + up * (y * tv); }
    bool Hits(float y) const { return Ray(y).y < -1e-4f; }
    float Ahead(float y) const {
        const Vec3 d = Ray(y);
        return d.z / -d.y;
    }
    float HalfWidth(float y) const { return th / -Ray(y).y; }
    // The row that meets the ground `ahead` (per unit height) from the
    // camera, clamped to the screen.
    float RowAt(float ahead) const {
        if (ahead <= Ahead(-1)) return -1;
        if (Hits(1) && ahead >= Ahead(1)) return 1;
        float lo = -1, hi = 1;
        for (int i = 0; i < 32; ++i) {
            const float mid = 0.5f * (lo + hi);
            if (!Hits(mid) || Ahead(mid) > ahead)
                hi = mid;
            else
                lo = mid;
        }
        return lo;
    }
};

bool SameKey(const RoomFitCache::Key& a, const RoomFitCache::Key& b) {
    return SameBits(a.rotation, b.rotation) && FloatBits(a.fovDeg) == FloatBits(b.fovDeg) &&
           FloatBits(a.aspect) == FloatBits(b.aspect) && FloatBits(a.len) == FloatBits(b.len) &&
           FloatBits(a.half) == FloatBits(b.half);
}

}  // namespace

const std::optional<float>* RoomFitCache::Find(const Key& k) const {
    for (const Entry& e : entries_)
        if (e.used && SameKey(e.key, k)) return &e.height;
    return nullptr;
}

void RoomFitCache::Keep(const Key& k, std::optional<float> height) {
    Entry& e = entries_[next_];
    next_ = (next_ + 1) % 2;
    e.key = k;
    e.height = height;
    e.used = true;
}

std::optional<Vec3> FrameRoom(const CameraLens& lens, const RoomBox& room, float margin,
                              const Vec3& hero, RoomFitCache* fit) {
    const float len = room.zmax - room.zmin;
    const float half = 0.5f * (room.xmax - room.xmin) + std::max(margin, 0.f);
    if (!(len > 0) || !(half > 0) || !(lens.aspect > 0)) return std::nullopt;
    Rows r;
    r.fwd = lens.rotation * Forward();
    r.up = lens.rotation * Up();
    const Vec3 right = lens.rotation * Right();
    // Pitched only: the screen's rows run across x, its columns along z.
    if (std::fabs(right.y) > 1e-3f || std::fabs(right.z) > 1e-3f || right.x <= 0)
        return std::nullopt;
    r.tv = std::tan(0.5f * std::clamp(lens.fovDeg, 1.f, 170.f) * kDeg2Rad);
    r.th = r.tv * lens.aspect;
    if (!r.Hits(-1) || r.fwd.z <= 0) return std::nullopt;
    const float bottom = r.Ahead(-1);
    // With the south edge on the bottom row, the widest row of the room on
    // screen (its north edge, or the top row) at height h.
    auto widest = [&](float h) { return r.HalfWidth(r.RowAt(len / h + bottom)) * h; };
    auto search = [&]() -> std::optional<float> {
        float lo = 0.1f, hi = 500.f;
        if (widest(lo) > half) return std::nullopt;
        for (int i = 0; i < 48; ++i) {
            const float mid = 0.5f * (lo + hi);
            (widest(mid) <= half ? lo : hi) = mid;
        }
        return lo;
    };
    std::optional<float> height;
    const RoomFitCache::Key key{lens.rotation, lens.fovDeg, lens.aspect, len, half};
    if (const std::optional<float>* kept = fit ? fit->Find(key) : nullptr) {
        height = *kept;
    } else {
        height = search();
        if (fit) fit->Keep(key, height);
    }
    if (!height) return std::nullopt;
    const float h = *height;
    Vec3 c(0, room.groundY + h, room.zmin - h * bottom);
    if (r.Hits(1) && h * (r.Ahead(1) - bottom) < len) {
        // Longer than the view: the hero at the centre row, the view kept inside.
        const float want = hero.z - h * r.Ahead(0);
        c.z = std::clamp(want, c.z, room.zmax - h * r.Ahead(1));
    }
    const float cx = 0.5f * (room.xmin + room.xmax);
    const float rowHalf = h * r.HalfWidth(r.RowAt((hero.z - c.z) / h));
    c.x = rowHalf >= half ? cx : std::clamp(hero.x, cx - half + rowHalf, cx + half - rowHalf);
    return c;
}

std::optional<Vec3> FrameRoomView(const CameraLens& lens, const RoomView& v, float margin,
                                  const Vec3& hero, RoomFitCache* fit) {
    auto a = FrameRoom(lens, v.from, margin, hero, fit);
    const float t = std::clamp(v.t, 0.f, 1.f);
    if (t <= 0) return a;
    auto b = FrameRoom(lens, v.to, margin, hero, fit);
    if (!a || !b) return a ? a : b;
    return *a + (*b - *a) * t;
}

}  // namespace qv
