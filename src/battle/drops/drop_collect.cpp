/*
 * Moves a drop model in a straight line toward the hero, frame by frame, and on arrival swaps it
 * for a counter effect and a sound. It only shows the pickup: no coins, experience or items are
 * credited here.
 */
#include "battle/drops/drop_collect.h"

#include <algorithm>
#include <cmath>

#include "battle/drops/drop_mgr.h"
#include "combat/actor/actor.h"
#include "platform/core/engine.h"
#include "shell/effects_out.h"
#include "shell/sound_out.h"

namespace qv {

void DropCollect::Update() {
    Step(Engine::Get().clock().deltaTime());
}

void DropCollect::Step(float dt) {
    Actor* hero = Actor::Hero();
    if (!hero || !enabled()) return;
    Transform& tf = transform();
    const Vec3 d = hero->apoints.getAnchorPos(AAnchor::api_hurtpos) - tf.position();
    const float len2 = d.x * d.x + d.y * d.y + d.z * d.z;
    // Compares squares, so 0.01 means a distance of 0.1. Returning here also keeps the division by
    // len below away from zero.
    if (len2 < 0.01f) {
        setEnabled(false);
        // Coins and experience go on to their counters on the screen.
        const std::string& name = gameObject()->name();
        if (name.find("coin") != std::string::npos)
            fx::FlyToCounter("coin", tf.position());
        else if (name.find("exp") != std::string::npos)
            fx::FlyToCounter("exp", tf.position());
        Engine::Get().Destroy(gameObject());
        sound::Pickup();
        return;
    }
    const float len = std::sqrt(len2);
    // Capped at the remaining distance so a long frame can't overshoot: at dt 0.05 the step is
    // 0.8, but with 0.3 left it moves 0.3.
    const float step = std::min(len, mspeed * dt);
    tf.setPosition(tf.position() + d * (step / len));
}

}  // namespace qv
