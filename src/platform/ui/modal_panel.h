#pragma once
// ModalPanel: marks a pop-up (a result, a confirmation, a detail view) that
// must cover and block what is behind it while it shows. Screens that keep
// widgets drawn above their pages (a menu's side buttons) hear `changed` and
// put those widgets away while a panel of theirs is up.
// Lifetime: a component of the pop-up's object. Threading: main thread only.
#include "platform/core/field_visitor.h"
#include "platform/core/signal.h"

namespace qv {

class ModalPanel : public Component {
  public:
    QV_COMPONENT(ModalPanel)
    // A panel showed or hid (emitted after the change).
    static Signal<> changed;

    void OnEnable() override { changed.Emit(); }
    void OnDisable() override { changed.Emit(); }

    // True when an object under `root` (root included) shows a panel.
    static bool AnyShownUnder(const GameObject* root);
};

}  // namespace qv
