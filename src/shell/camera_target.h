#pragma once
// CameraTarget: where Main's camera follow looks (the hero, once the combat
// subsystem has made him). Without a provider the camera stays put.
// Lifetime: the provider outlives Main. Threading: main thread only.
#include <optional>

#include "platform/core/math.h"
#include "platform/core/seam.h"

namespace qv {

struct CameraTarget {
    virtual ~CameraTarget() = default;
    // The followed position, or none (no hero, or he is not in the world).
    virtual std::optional<Vec3> Position() = 0;
};
QV_SEAM(CameraTarget, "the position the camera follows");

}  // namespace qv
