/*
 * On waking, turns the widget's image, if any, into a raycast target.
 */
#include "ui/touch/touch_filters.h"

#include "platform/ui/image.h"

namespace qv {

void FullScreenEventImage::Awake() {
    if (auto* img = gameObject()->GetComponent<Image>()) img->raycastTarget = true;
}

}  // namespace qv
