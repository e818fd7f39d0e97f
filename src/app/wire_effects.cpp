/*
 * Shares one FxPlayer, made on first use, between the EffectsOut seam and the drawing switch.
 */
#include "app/wire_effects.h"

#include "platform/core/seam.h"
#include "shell/fx/fx_player.h"

namespace qv {

namespace {
FxPlayer& Player() {
    static FxPlayer player;
    return player;
}
}  // namespace

void WireEffects() {
    Seam<EffectsOut>::provide(&Player());
}

void DrawEffects(bool drawn) {
    Player().SetDrawn(drawn);
}

}  // namespace qv
