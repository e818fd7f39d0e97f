#pragma once
// Framing a room for the battle camera. The camera keeps its turn (pitched
// down, not turned about y) and its field of view; what is chosen is where it
// stands: far enough back that the room's width (plus a margin for the
// walls) just fills the screen across every row of the room it shows, and
// along the room as far as the room allows. A room shorter than the view is
// shown whole with its south edge at the bottom of the screen (the land
// beyond its north edge, the corridor and the next gate, fills the top); a
// room longer than the view lets the camera follow the hero but keeps the
// view's bottom and top inside it. Sideways the camera follows the hero only
// as far as the hero's row of the screen stays within the room.
// Between two rooms (the corridor) the caller blends the two framings.
// Threading: plain values and pure functions.
#include <optional>

#include "platform/core/math.h"

namespace qv {

// A room's floor on the ground plane, at height `groundY`.
struct RoomBox {
    float xmin = 0, xmax = 0, zmin = 0, zmax = 0, groundY = 0;
};

// The room the hero is in, or the two rooms he walks between: `t` 0 is all
// `from`, 1 all `to` (`to` equals `from` inside a room).
struct RoomView {
    RoomBox from, to;
    float t = 0;
};

struct CameraLens {
    Quat rotation = QuatIdentity();
    float fovDeg = 40;  // vertical
    float aspect = 1;   // width over height
};

// The heights FrameRoom settled on, by lens and room size. Finding one is
// nearly all of framing's cost, and its inputs change only when the hero
// reaches another room or the screen turns, so the caller keeps one of these
// across frames. Two entries: a corridor frames two rooms. A kept height is
// the very one the search gives, so framing with or without it is the same.
class RoomFitCache {
  public:
    struct Key {
        Quat rotation;
        float fovDeg = 0, aspect = 0, len = 0, half = 0;
    };
    // The kept height for `k` (none kept: nullptr; a kept "cannot frame":
    // an empty optional).
    const std::optional<float>* Find(const Key& k) const;
    void Keep(const Key& k, std::optional<float> height);

  private:
    struct Entry {
        Key key;
        std::optional<float> height;
        bool used = false;
    };
    Entry entries_[2];
    int next_ = 0;
};

// The camera position that frames `room` around `hero`, `margin` world units
// beyond the floor's sides. None when the lens cannot frame a room: it is
// not looking down, or it is turned about y or rolled, or the room is empty.
std::optional<Vec3> FrameRoom(const CameraLens& lens, const RoomBox& room, float margin,
                              const Vec3& hero, RoomFitCache* fit = nullptr);

// FrameRoom of both rooms of `v`, blended by `v.t`.
std::optional<Vec3> FrameRoomView(const CameraLens& lens, const RoomView& v, float margin,
                                  const Vec3& hero, RoomFitCache* fit = nullptr);

}  // namespace qv
