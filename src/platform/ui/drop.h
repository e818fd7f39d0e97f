#pragma once
// Drop: takes icons dragged onto it (see Drag). With an `index` below 100
// its image (`realImage`, else `recvImage`, else its own) takes the dropped
// icon's sprite; then the handler set from code, if any, runs with the drop
// (its `dragged` is the dragged object). Drops of anything but a Drag icon
// are ignored.
// Lifetime: a component of its widget. Threading: main thread only.
#include <functional>

#include "platform/ui/pointer.h"

namespace qv {

class Drag;

class Drop : public Component, public DropHandler {
  public:
    QV_COMPONENT(Drop)
    int index = 0;
    Ref<GameObject> recvImage, realImage;

    using Fn = std::function<void(Drag& dragged, const PointerData& e)>;
    // Replaces the previous handler.
    void SetOnDrop(Fn fn) { onDrop_ = std::move(fn); }
    void OnDrop(const PointerData& e) override;
    void Fields(FieldVisitor& v) override {
        v.Field("index", index);
        v.Field("recvImage", recvImage);
        v.Field("realImage", realImage);
    }

  private:
    Fn onDrop_;
};

}  // namespace qv
