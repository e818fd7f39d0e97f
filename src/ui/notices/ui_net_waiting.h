#pragma once
// UINetWaiting: the waiting notice, a text with animated dots ("text.",
// "text..", up to five, then again from one). Its timers are real-time
// timers of Main owned by the notice's object, so they run while the game
// is paused. A new Show replaces the text and the timers of the last one.
// Lifetime: one notice object in the launcher scene, reached through `inst`
// (set in the constructor). Threading: main thread only.
#include <optional>
#include <string>

#include "platform/core/field_visitor.h"
#include "platform/core/signal.h"

namespace qv {

class UINetWaiting : public Component {
  public:
    QV_COMPONENT(UINetWaiting)
    static UINetWaiting* inst;

    Ref<GameObject> tip;  // the text widget
    std::string desc;     // base text
    int points = 0;       // dots shown

    static constexpr float kDotsDelay = 1, kDotsInterval = 0.3f;
    static constexpr int kMaxDots = 5;

    // Shows `txt` (the connecting text when none). Visible after `delayShow`
    // seconds when that is above 0.1, else at once; hides itself after
    // `lifeTime` seconds (counted from this call) when that is above 0.
    static void Show(float lifeTime = -1, std::optional<std::string> txt = std::nullopt,
                     float delayShow = 0);
    // Replaces the text and the base text.
    static void SetText(const std::string& txt);
    // Removes the notice's timers and hides it.
    static void Hide();
    // Every request to show or hide the notice, whether a notice widget
    // exists or not. Test hooks: the notice shows itself, only tests listen.
    static Signal<> showAsked, hideAsked;
    static bool Visible();

    UINetWaiting();
    ~UINetWaiting() override;
    void Fields(FieldVisitor& v) override { v.Field("tip", tip); }
    void OnDisable() override;

  private:
    void StepDots();
    void ShowText(const std::string& s);
    void RemoveTimers();
    unsigned request_ = 0;  // counts Show calls; timers act only for the latest
};

}  // namespace qv
