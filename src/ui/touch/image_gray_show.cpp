/*
 * Start arms the fade, and Update advances it by unscaled frame time until opacity reaches 1, then
 * idles.
 */
#include "ui/touch/image_gray_show.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace qv {

void ImageGrayShow::Start() {
    if (auto* img = gameObject()->GetComponent<Image>()) img->color.a = 0;
    t_ = 0;
    running_ = true;
}

void ImageGrayShow::Update() {
    if (!running_) return;
    t_ += Engine::Get().clock().unscaledDeltaTime();
    // With duration 2, t_ 0.5 gives 0.25; zero or less finishes at once.
    const float a = duration > 0 ? std::min(1.f, t_ / duration) : 1.f;
    if (auto* img = gameObject()->GetComponent<Image>()) img->color.a = a;
    if (a >= 1) running_ = false;
}

}  // namespace qv
