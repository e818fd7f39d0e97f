#pragma once
// PointerClickEL: touch callbacks set from code on a widget: onDown on
// press, onUp on release, onClick on a click, each when set (setting one
// replaces it). Get(go) returns the object's instance, adding one.
// Lifetime: a component of its widget. Threading: main thread only.
#include <functional>

#include "platform/ui/pointer.h"

namespace qv {

class PointerClickEL : public Component,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler {
  public:
    QV_COMPONENT(PointerClickEL)
    using VoidDelegate = std::function<void(GameObject* go, const PointerData& e)>;
    VoidDelegate onDown, onUp, onClick;
    static PointerClickEL* Get(GameObject* go);
    void OnPointerDown(const PointerData& e) override { Call(onDown, e); }
    void OnPointerUp(const PointerData& e) override { Call(onUp, e); }
    void OnPointerClick(const PointerData& e) override { Call(onClick, e); }

  private:
    void Call(const VoidDelegate& f, const PointerData& e) {
        if (!f) return;
        VoidDelegate copy = f;  // the callback may replace itself
        copy(gameObject(), e);
    }
};

}  // namespace qv
