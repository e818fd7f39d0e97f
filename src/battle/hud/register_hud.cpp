/*
 * Adds the HUD component types to the registry, then connects the pb handler, which also sets its
 * modifier count and flag back to zero.
 */
#include "battle/hud/register_hud.h"

#include "battle/hud/battle_view.h"
#include "battle/hud/joystick.h"
#include "battle/hud/player_move_pass_listener.h"
#include "platform/core/component_registry.h"

namespace qv {

void RegisterHudComponents() {
    auto& r = ComponentRegistry::Get();
    r.Add<BattleView>();
    r.Add<JoyStick>();
    r.Add<JoyStickPlayerMove>();
    r.Add<PlayerMovePassListener>();
    PlayerMovePassListener::ConnectPassModifier();
}

}  // namespace qv
