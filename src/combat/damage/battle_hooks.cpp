#include "combat/damage/battle_hooks.h"

namespace qv {
std::function<bool()> BattleHooks::fireing;
}  // namespace qv
