#pragma once
// CameraTarget: where Main's camera follow looks (the hero, once the combat
// subsystem has made him) and the room around him, which the camera frames
// (shell/camera_frame.h). Without a provider the camera stays put; without a
// room it follows the hero at Main's distance.
// Lifetime: the provider outlives Main. Threading: main thread only.
#include <optional>

#include "platform/core/math.h"
#include "platform/core/seam.h"
#include "shell/camera_frame.h"

namespace qv {

struct CameraTarget {
    virtual ~CameraTarget() = default;
    // The followed position, or none (no hero, or he is not in the world).
    virtual std::optional<Vec3> Position() = 0;
    // The room (or the two rooms) around `at`, or none outside a chapter.
    virtual std::optional<RoomView> Room(const Vec3& at) { return std::nullopt; }
};
QV_SEAM(CameraTarget, "the position the camera follows");

}  // namespace qv
