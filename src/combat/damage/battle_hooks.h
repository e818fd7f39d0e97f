#pragma once
// What the combat rules read from the level run. The level run (battle
// code) installs these when it starts; unset, a fight is always on.
// Lifetime: process-wide. Threading: main thread only.
#include <functional>

namespace qv {

struct BattleHooks {
    // The level is in its fighting phase (the level layout's fireing flag).
    static std::function<bool()> fireing;
    static bool Fireing() { return !fireing || fireing(); }
};

}  // namespace qv
