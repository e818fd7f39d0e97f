#include "platform/ui/rect_transform.h"

namespace qv {

void RectTransform::setOffsetMin(Vec2 v) {
    Vec2 d = v - offsetMin();
    sizeDelta -= d;
    anchoredPosition += d * (Vec2(1) - pivot);
}

void RectTransform::setOffsetMax(Vec2 v) {
    Vec2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += d * pivot;
}

}  // namespace qv
