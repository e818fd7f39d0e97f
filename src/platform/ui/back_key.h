#pragma once
// The back key (Escape, or the phone's back key): it presses the BackButton
// of the topmost screen or dialog that has one, as a tap on it would. With
// none shown, the first fallback that takes it does (the game's screens add
// them: a fight pauses, a menu goes back a tab).
//
// BackButton marks a screen's close (or cancel, or back) button. Topmost is
// the one drawn last: the last shown mark in hierarchy order.
// Lifetime: BackKey is one component on the launcher; BackButton a component
// of its button; a fallback is held by a Connection-like token, dropped with
// it. Threading: main thread only.
#include <functional>
#include <memory>

#include "platform/core/field_visitor.h"

namespace qv {

class BackButton : public Component {
  public:
    QV_COMPONENT(BackButton)
};

class BackKey : public Component {
  public:
    QV_COMPONENT(BackKey)
    void Update() override;

    // One back press: true when something took it.
    static bool Press();

    // A fallback for a press no shown BackButton took: returns whether it
    // acted. It stays while the returned token lives.
    using Fallback = std::function<bool()>;
    using Token = std::shared_ptr<Fallback>;
    [[nodiscard]] static Token AddFallback(Fallback fn);
};

}  // namespace qv
