#pragma once
// The chapter start: from the begin button to the hero standing in level 1.
// CanStart checks everything a run needs before anything is spent (the
// chapter row with its scene, the layout resource "chapter/config/" +
// "monsters" and its level structure); Begin runs the check, then takes the
// stamina through the caller, loads the chapter scene and starts the run in
// it; Start is the part that runs inside the loaded scene.
// Lifetime: static functions; a scene load in progress is watched by an
// engine hook that removes itself. Threading: main thread only.
#include <functional>
#include <string>

namespace qv {

class LvlsConfig;

struct ChapterRun {
    // False with the reason in `err` (also logged) when chapter cannot start.
    static bool CanStart(int chapter, std::string* err = nullptr);
    // CanStart, then takeStamina (false: nothing happens), then the scene
    // load; the run starts when it is done. `started` (optional) gets the
    // layout, or nullptr when the scene or the start failed.
    static bool Begin(int chapter, const std::function<bool()>& takeStamina,
                      std::function<void(LvlsConfig*)> started = nullptr);
    // In the loaded chapter scene: the layout, music, hero placement (or the
    // flying intro) and the run's Begin. nullptr (logged) on failure, and
    // then nothing is left behind.
    static LvlsConfig* Start(int chapter);
};

}  // namespace qv
