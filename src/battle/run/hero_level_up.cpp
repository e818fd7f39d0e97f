/*
 * Compares the hero's level with the one from before the drops were credited; when it changed,
 * opens the perk choice, updates the level text and heals a living hero.
 */
#include "battle/run/hero_level_up.h"

#include "battle/hud/battle_view.h"
#include "battle/perks/ui_skill_sel.h"
#include "combat/actor/actor.h"
#include "combat/damage/hurt_text_canvas.h"
#include "persist/profile/role.h"
#include "shell/effects_out.h"
#include "shell/tables/number_text.h"

namespace qv {

void HeroLevelUp::After(int levelBefore, bool offerPerk) {
    if (Role::CurHeroLevel == levelBefore) return;
    if (offerPerk) UISkillSel::DelayShow(1.f);
    if (BattleView* v = BattleView::inst) v->SetLevelText(Role::CurHeroLevel);
    Actor* hero = Actor::Hero();
    if (!hero || hero->isDead()) return;
    fx::PlayOn("levelup", hero->gameObject());
    const AAttri& hc = hero->mCurAttri;
    // With rhp 10, rhpf1 0.5 and rhp_gu 2 this is 10 * (1.5 + 2), so 35 goes to Whole.
    const int h =
        Whole(hc.getv(AAttri::rhp) * ((hc.getv(AAttri::rhpf1) + 1.f) + hc.getv(AAttri::rhp_gu)));
    // Changing hp can run listeners, so the hero is held by a Ref and fetched again before the
    // number is placed.
    Ref<Actor> keep(hero);
    hero->mCurAttri.addv(AAttri::hp, float(h));
    if (Actor* u = keep.get())
        HurtTextCanvas::show(u, damageshow(h, damageshow::etype::addhp),
                             HurtTextCanvas::overHead(*u));
}

}  // namespace qv
