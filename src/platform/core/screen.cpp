/*
 * Holds the screen size and safe area as process-wide values; Set raises sizes below 1 to 1.
 */
#include "platform/core/screen.h"

namespace qv::screen {
namespace {
int g_w = 1080, g_h = 1920;
SafeRect g_safe{};
}  // namespace
int Width() {
    return g_w;
}
int Height() {
    return g_h;
}
SafeRect SafeArea() {
    // Worked out per call, so the fallback follows later Set calls.
    if (g_safe.width <= 0 || g_safe.height <= 0) return {0, 0, float(g_w), float(g_h)};
    return g_safe;
}
void Set(int w, int h) {
    g_w = w > 0 ? w : 1;
    g_h = h > 0 ? h : 1;
}
void SetSafeArea(SafeRect r) {
    g_safe = r;
}
}  // namespace qv::screen
