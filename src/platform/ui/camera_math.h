#pragma once
// Camera math for the engine's conventions (y up, forward +z, left-handed):
// view and projection from a Camera's transform and vertical fieldOfView,
// world-to-screen and screen-to-ray. Screen pixels have their origin at the
// lower-left corner, like the pointer stream.
// Threading: plain values; the helpers reading Camera::main() are main
// thread only.
#include "platform/core/math.h"

namespace qv {

class Camera;

struct CameraView {
    glm::mat4 view{1.f}, proj{1.f}, viewProj{1.f};
    Vec3 position{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    float width = 1, height = 1;  // screen pixels
};

CameraView MakeCameraView(const Camera& cam, float screenW, float screenH);
// False when the point is behind the camera (or on its plane).
bool WorldToScreen(const CameraView& v, Vec3 world, Vec2& screen, float* depth = nullptr);
// Ray through a screen point, direction normalised.
void ScreenPointToRay(const CameraView& v, Vec2 screen, Vec3& origin, Vec3& dir);

namespace ui {
// Through Camera::main() and the current screen; false without a camera.
bool WorldToScreen(Vec3 world, Vec2& screen);
}  // namespace ui

}  // namespace qv
