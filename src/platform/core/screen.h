#pragma once
// The screen the game draws on: size in pixels and the safe area (the part
// not covered by notches and rounded corners). The backend keeps it current.
// Lifetime: process-wide values. Threading: main thread only.
#include "platform/core/math.h"

namespace qv {

struct SafeRect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left
};

namespace screen {
int Width();
int Height();
SafeRect SafeArea();
void Set(int width, int height);
void SetSafeArea(SafeRect r);  // a zero-size rect means the whole screen
}  // namespace screen

}  // namespace qv
