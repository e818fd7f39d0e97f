/*
 * Decides whether a unit may be hit, what a hit takes from it and what a heal gives back, from the
 * units' current attributes. Changing hp can run listeners that destroy a unit, so units are held
 * in a Ref across each change and fetched again before further use.
 */
#include "combat/damage/game_logic.h"

#include <cmath>
#include <limits>

#include "combat/actor/actor.h"
#include "combat/damage/combat_run.h"
#include "combat/damage/hurt_text_canvas.h"
#include "platform/core/random.h"
#include "shell/main.h"

namespace qv {

namespace {

// Truncates toward zero into the int range.
}  // namespace

bool GameLogic::isDeath(const Actor* a) {
    return a && a->isDead();
}

// A null attacker passes, because isDeath is false for null; only a dead one is refused.
bool GameLogic::CanAtk(const Actor* ater, const Actor* behit) {
    if (Actor::Gone(behit)) return false;
    if (isDeath(ater) || isDeath(behit)) return false;
    return true;
}

void GameLogic::SkillAddHp(Actor* a, float f) {
    if (Actor::Gone(a)) return;
    int h = Whole((1.f + a->mCurAttri.getv(AAttri::rhpf1)) * f);
    Ref<Actor> r(a);
    a->mCurAttri.addv(AAttri::hp, float(h));
    if (Actor* u = r.get())
        HurtTextCanvas::show(u, damageshow(h, damageshow::etype::addhp),
                             HurtTextCanvas::overHead(*u));
}

// Example: atk 100 with atks_add 0.5 gives 150, and hurt_dec 0.2 leaves 120. A critical with
// critf2 0.5 multiplies that by 2.5 to 300, and hurtScale 0.5 makes it 150.
damageshow GameLogic::CalcHurt(const HitSource& atker, Actor* behit, float hurtScale) {
    using E = damageshow::etype;
    const damageshow nothing(0, E::none);
    Actor* A = atker.actor;
    if (Actor::Gone(A) || Actor::Gone(behit)) return nothing;
    if (isDeath(Actor::Hero()) || !run::Fireing() || isDeath(behit)) return nothing;
    const AAttri& tc = behit->mCurAttri;
    if (tc.getv(AAttri::wd) > 0.1f || behit->AvoidHurt()) return nothing;

    if (rnd::Value() < tc.getv(AAttri::miss)) return damageshow(0, E::miss);

    const AAttri& ac = A->mCurAttri;
    float a = ac.getv(AAttri::atk);
    if (atker.atks_add > 0.0001f) a = a + a * atker.atks_add;
    a = a * (1.f - tc.getv(AAttri::hurt_dec));
    // A hurt_dec above 1 turns the damage negative; the floor at 0 keeps such a hit from healing.
    float b = a < 0 ? 0.f : a;

    E type = E::none;
    if (rnd::Value() < ac.getv(AAttri::crit)) {
        b = b * (2.f + ac.getv(AAttri::critf2));
        type = E::crit;
        if (A == Actor::Hero() && Main::inst) Main::inst->ShakeCam();
    }
    if (tc.getv(AAttri::killbyone) > 0.1f) {
        if (ac.getv(AAttri::killone) > rnd::Value()) {
            b = std::max(b, tc.getv(AAttri::hp));
            type = E::killone;
        }
    }
    const int d = Whole(b * hurtScale);
    const float suck = ac.getv(AAttri::suck_hp);
    // The attributes behind tc and ac live inside the two units, so everything needed from them is
    // read before hp changes.
    Ref<Actor> attacker(A), target(behit);

    behit->mCurAttri.addv(AAttri::hp, -float(d));
    // Hp under 1 counts as dead. The isDead test avoids entering ActDeath again when a listener
    // has already done so.
    if (Actor* t = target.get();
        t && !t->destroyed && t->mCurAttri.getv(AAttri::hp) < 1.f && !t->isDead()) {
        // Read before EnterAction, since t may be gone afterwards.
        const bool monster = t->team() == Actor::team_monster;
        t->EnterAction<ActDeath>();
        // Life steal: only a killing blow on a monster heals the attacker.
        if (monster && suck > 0.0001f) {
            int h = Whole(b * hurtScale * suck);
            if (Actor* at = attacker.get(); at && h >= 1 && !at->destroyed) {
                at->mCurAttri.addv(AAttri::hp, float(h));
                if (Actor* at2 = attacker.get())
                    HurtTextCanvas::show(at2, damageshow(h, E::addhp),
                                         HurtTextCanvas::overHead(*at2));
            }
        }
    }
    return damageshow(d, type);
}

}  // namespace qv
