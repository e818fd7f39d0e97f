/*
 * Copies the sprite path of the dragged object's carried image to the receiving image, then calls
 * the handler, which runs whatever the index is and even when no sprite was copied.
 */
#include "platform/ui/drop.h"

#include "platform/ui/drag.h"
#include "platform/ui/image.h"

namespace qv {

void Drop::OnDrop(const PointerData& e) {
    Drag* src = e.dragged ? e.dragged->GetComponent<Drag>() : nullptr;
    if (!src) return;
    if (index < 100) {
        GameObject* g = realImage.get() ? realImage.get() : recvImage.get();
        Image* to = (g ? g : gameObject())->GetComponent<Image>();
        if (Image* from = src->carried(); to && from) to->SetSprite(from->sprite);
    }
    if (onDrop_) {
        Fn fn = onDrop_;  // the handler may replace itself
        fn(*src, e);
    }
}

}  // namespace qv
