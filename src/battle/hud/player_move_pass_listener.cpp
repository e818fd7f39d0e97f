/*
 * Tells whether the hero may pass blocking geometry by combining two counts: the volumes he stands
 * in, raised and lowered by the triggers, and the pb modifiers on him. heroInside_ lets one volume
 * add at most one, however many of his colliders touch it.
 */
#include "battle/hud/player_move_pass_listener.h"

#include "combat/actor/actor.h"
#include "combat/attri/amodifier.h"
#include "combat/attri/modifier_targets.h"

namespace qv {

int PlayerMovePassListener::enterCount = 0;
bool PlayerMovePassListener::PassBlockEnable = false;
int PlayerMovePassListener::passMods_ = 0;

namespace {
bool IsHero(GameObject& other) {
    Actor* h = Actor::Hero();
    return h && other.GetComponentInParent<Actor>() == h;
}
}  // namespace

void PlayerMovePassListener::OnTriggerEnter(GameObject& other) {
    if (heroInside_ || !IsHero(other)) return;
    heroInside_ = true;
    ++enterCount;
}

void PlayerMovePassListener::OnTriggerExit(GameObject& other) {
    if (!heroInside_ || !IsHero(other)) return;
    heroInside_ = false;
    // ResetCount can zero the count while this volume still has heroInside_ set, so it is lowered
    // only above 0.
    if (enterCount > 0) --enterCount;
}

void PlayerMovePassListener::OnDisable() {
    if (!heroInside_) return;
    heroInside_ = false;
    if (enterCount > 0) --enterCount;
}

bool PlayerMovePassListener::InPassZone() {
    return enterCount > 0 && PassBlockEnable;
}

void PlayerMovePassListener::ConnectPassModifier() {
    passMods_ = 0;
    PassBlockEnable = false;
    ModifierTargets::inst().Connect(AAttri::pb, [](AttriUnit& u, const amodifier&, bool inv) {
        Actor* h = Actor::Hero();
        if (!h || static_cast<AttriUnit*>(h) != &u) return;
        // inv marks a removal: with two applied, one removal leaves 1 and the flag on, and the
        // next gives 0 and turns it off.
        passMods_ = inv ? (passMods_ > 0 ? passMods_ - 1 : 0) : passMods_ + 1;
        PassBlockEnable = passMods_ > 0;
    });
}

}  // namespace qv
