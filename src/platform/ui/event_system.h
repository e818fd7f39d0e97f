#pragma once
// Turns the frame's pointer stream (qv::input::Events) into widget events:
// press, release and click go to the top-most widget under the pointer (and
// up its hierarchy to the first handler); a pointer that moves
// kDragThreshold pixels while down begins a drag on the first drag handler
// above the pressed widget that wants it, then gets move and end; released,
// the drag is first dropped on the drop handler under the pointer, if any
// (none: the drag is cancelled, only its end is sent). A drag owned by another
// object than the pressed one cancels the press, so dragging a list does not
// click the button it started on. Each pointer id is tracked on its own.
// Lifetime: one per engine, installed as an Input-phase hook; Uninstall or
// the destructor removes it. Threading: main thread only.
#include <map>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer.h"

namespace qv {

class Engine;

namespace ui {
inline constexpr float kDragThreshold = 10;  // screen pixels
}

class EventSystem {
  public:
    EventSystem() = default;
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Runs Process(input::Events()) at the start of each frame of `e`.
    void Install(Engine& e);
    void Uninstall();
    void Process(const std::vector<PointerEvent>& events);
    void Process(const PointerEvent& ev);
    // Forgets every pointer (sends releases and drag ends).
    void CancelAll();
    // The widget currently pressed by a pointer; nullptr when none.
    GameObject* pressed(int pointerId) const;

    // The process-wide one used by the game (installed by the app).
    static EventSystem& Main();

  private:
    struct Press {
        Ref<GameObject> down, up, click, drag;
        Vec2 pressPos{0}, last{0};
        double downAt = 0;  // real time
        bool dragging = false;
    };
    void Release(int id, Press& p, Vec2 pos, bool allowClick);
    std::map<int, Press> presses_;
    Engine* engine_ = nullptr;
    int hook_ = 0;
};

// Installs EventSystem::Main() on the engine.
namespace ui {
void InstallEventSystem(Engine& e);
}

}  // namespace qv
