#pragma once
// Buttons and toggles. Each holds one handler: SetOnClick / SetOnValueChanged
// replace the previous one (screens that re-bind on every show never stack
// calls). A widget reacts only while interactable, enabled and not under a
// CanvasGroup with interactable off.
// Lifetime: components of their game objects. Threading: main thread only.
#include <functional>

#include "platform/ui/pointer.h"

namespace qv {

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    bool interactable = true;
    bool IsInteractable() const;
    // Held down by a pointer right now (the renderer darkens it).
    bool pressed() const { return pressed_; }
    void OnPointerDown(const PointerData&) override { pressed_ = IsInteractable(); }
    void OnPointerUp(const PointerData&) override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }

  protected:
    bool pressed_ = false;
};

class Button : public Selectable, public PointerClickHandler {
  public:
    QV_COMPONENT(Button)
    void SetOnClick(std::function<void()> fn) { onClick_ = std::move(fn); }
    void ClearOnClick() { onClick_ = nullptr; }
    bool hasOnClick() const { return bool(onClick_); }
    // Runs the handler as a click would (nothing when not interactable).
    void Click();
    void OnPointerClick(const PointerData&) override { Click(); }
    void Fields(FieldVisitor& v) override { v.Field("interactable", interactable); }

  private:
    std::function<void()> onClick_;
};

class Toggle : public Selectable, public PointerClickHandler {
  public:
    QV_COMPONENT(Toggle)
    bool isOn = false;
    Ref<GameObject> graphic;  // shown while on (a check mark)
    void SetOnValueChanged(std::function<void(bool)> fn) { onChange_ = std::move(fn); }
    // Changes the state; the handler runs only on a real change with notify.
    void SetIsOn(bool on, bool notify = true);
    void OnPointerClick(const PointerData&) override {
        if (IsInteractable()) SetIsOn(!isOn);
    }
    void Awake() override { Refresh(); }
    void Fields(FieldVisitor& v) override {
        v.Field("interactable", interactable);
        v.Field("isOn", isOn);
        v.Field("graphic", graphic);
    }

  private:
    void Refresh();
    std::function<void(bool)> onChange_;
};

}  // namespace qv
