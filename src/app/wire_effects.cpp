#include "app/wire_effects.h"

#include "platform/core/seam.h"
#include "shell/fx/fx_player.h"

namespace qv {

void ProvideEffects(bool drawn) {
    static FxPlayer player;
    Seam<EffectsOut>::provide(drawn ? &player : nullptr);
}

}  // namespace qv
