/*
 * Turns a camera's transform and lens into matrices, and maps points between world and screen with
 * them. MakeCameraView takes a snapshot that the two conversions read, so it must be built again
 * after the camera moves or the screen changes size.
 */
#include "platform/ui/camera_math.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/render_components.h"
#include "platform/core/screen.h"

namespace qv {

CameraView MakeCameraView(const Camera& cam, float w, float h) {
    CameraView v;
    const Transform& tf = cam.gameObject()->transform();
    Quat q = tf.rotation();
    v.position = tf.position();
    v.forward = q * Forward();
    v.right = q * Right();
    v.up = q * Up();
    v.width = std::max(w, 1.f);
    v.height = std::max(h, 1.f);
    glm::mat4 world = glm::translate(glm::mat4(1.f), v.position) * glm::mat4_cast(q);
    v.view = glm::inverse(world);
    float fov = std::clamp(cam.fieldOfView, 1.f, 179.f) * kDeg2Rad;
    // Near stays above zero and far beyond near, without which the projection would divide by
    // zero.
    float n = std::max(cam.nearClip, 0.001f);
    float f = std::max(cam.farClip, n * 1.001f);
    v.proj = glm::perspectiveLH_NO(fov, v.width / v.height, n, f);
    v.viewProj = v.proj * v.view;
    return v;
}

// Leaves screen untouched on false. A point outside the window still returns true, with
// coordinates beyond its edges; at width 1080, ndc.x 0 maps to 540.
bool WorldToScreen(const CameraView& v, Vec3 world, Vec2& screen, float* depth) {
    Vec4 c = v.viewProj * Vec4(world, 1);
    if (c.w <= 1e-6f) return false;
    Vec3 ndc = Vec3(c) / c.w;
    screen = {(ndc.x + 1) * 0.5f * v.width, (ndc.y + 1) * 0.5f * v.height};
    if (depth) *depth = c.w;
    return true;
}

void ScreenPointToRay(const CameraView& v, Vec2 s, Vec3& origin, Vec3& dir) {
    glm::mat4 inv = glm::inverse(v.viewProj);
    Vec2 ndc(s.x / v.width * 2 - 1, s.y / v.height * 2 - 1);
    // Depths -1 and 1 are the near and far planes of the _NO projection, so the ray starts on the
    // near plane, not at the camera.
    Vec4 a = inv * Vec4(ndc, -1, 1), b = inv * Vec4(ndc, 1, 1);
    Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
    origin = pa;
    dir = glm::normalize(pb - pa);
}

bool ui::WorldToScreen(Vec3 world, Vec2& screen) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    return qv::WorldToScreen(MakeCameraView(*cam, float(screen::Width()), float(screen::Height())),
                             world, screen);
}

}  // namespace qv
