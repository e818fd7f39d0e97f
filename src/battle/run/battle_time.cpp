/*
 * Folds two freeze flags and a slow-motion flag into one time scale, recomputed after every
 * change. If pause and perk choice overlap, ending one keeps 0; a slow motion still on shows again
 * once both end.
 */
#include "battle/run/battle_time.h"

#include "platform/core/engine.h"

namespace qv {

namespace {
bool gHeld[2] = {false, false};
bool gSlow = false;

void Apply() {
    if (Engine::Exists()) Engine::Get().clock().setTimeScale(BattleTime::Scale());
}
}  // namespace

void BattleTime::Set(Hold h, bool on) {
    gHeld[int(h)] = on;
    Apply();
}

bool BattleTime::Held(Hold h) {
    return gHeld[int(h)];
}

void BattleTime::SetSlowMotion(bool on) {
    gSlow = on;
    Apply();
}

bool BattleTime::SlowMotion() {
    return gSlow;
}

float BattleTime::Scale() {
    for (bool h : gHeld)
        if (h) return 0.f;
    return gSlow ? kSlowScale : 1.f;
}

void BattleTime::Reset() {
    for (bool& h : gHeld) h = false;
    gSlow = false;
    Apply();
}

}  // namespace qv
