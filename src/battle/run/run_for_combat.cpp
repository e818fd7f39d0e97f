/*
 * Forwards what combat asks of the run to the static classes that hold the answer, and keeps no
 * state of its own. Most calls pass straight through. The others first test the outcome value, the
 * run state or whether a screen is live, so combat need not know any of these.
 */
#include "battle/run/run_for_combat.h"

#include <string>

#include "battle/drops/drop_mgr.h"
#include "battle/hud/battle_view.h"
#include "battle/hud/joystick.h"
#include "battle/hud/player_move_pass_listener.h"
#include "battle/perks/ui_skill_sel.h"
#include "battle/run/battle_run.h"
#include "battle/run/lvls_config.h"
#include "platform/core/log.h"

namespace qv {

bool RunForCombat::Fireing() {
    return LvlsConfig::fireing;
}

int RunForCombat::AddMonsterCount(int delta) {
    return LvlsConfig::AddMonsterCount(delta);
}

void RunForCombat::PlaceLvlNpcs() {
    if (LvlsConfig* c = LvlsConfig::inst) c->PlaceLvlNpcs();
}

void RunForCombat::PassLvl(int outcome) {
    // The range is tested before the cast: 0 to 2 become an ExitBattleType, while 3 or -1 is only
    // logged.
    if (outcome >= 0 && outcome <= 2)
        BattleRun::OnPassLvl(ExitBattleType(outcome));
    else
        log::Error("level outcome " + std::to_string(outcome) + " unknown");
}

void RunForCombat::SetSkillRollCountWhenBegin(int v) {
    LvlsConfig::SetSkillRollCountWhenBegin(v);
}

void RunForCombat::RollDrops(Actor& unit) {
    DropMgr::TryDrop(unit);
}

void RunForCombat::EnableJoystick(bool on) {
    JoyStickPlayerMove::SetEnable(on);
}

void RunForCombat::HeroDown() {
    BattleRun::OnHeroDown();
}

void RunForCombat::SlowMotion(std::function<void()> then) {
    // The hero's death: only while he is down in this run; after the level
    // has ended his death changes nothing.
    const RunState s = BattleRun::state();
    // In any other state the callback is dropped uncalled.
    if (s == RunState::Idle || s == RunState::HeroDown) BattleRun::SlowMotion(std::move(then));
}

void RunForCombat::ReviveDialog(std::function<void(int result)> result) {
    BattleView* v = BattleView::inst;
    // An inactive screen counts as no screen: the refusal is then delivered inside this call, so
    // the caller still gets its answer.
    if (v && v->gameObject()->activeInHierarchy())
        v->ShowRelifeDialog(std::move(result));
    else if (result)
        result(BattleView::relife_no);
}

void RunForCombat::HideSkillSel() {
    UISkillSel::Hide();
}

bool RunForCombat::InPassZone() {
    return PlayerMovePassListener::InPassZone();
}

}  // namespace qv
