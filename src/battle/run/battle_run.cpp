/*
 * Keeps the state of one chapter run and decides what each level outcome does. Begin and
 * OnLevelEntered lead to Fighting; OnPassLvl then sends a clear to Win, which walks on to the next
 * level or ends the run, and a defeat to Fall. Endings reach Settlement through delayed calls, and
 * ExitBattle takes the battle down and returns to the menu. Everything lives in gRun, whose epoch
 * changes whenever a run begins or ends, so that calls queued for an earlier run do nothing.
 */
#include "battle/run/battle_run.h"

#include <vector>

#include "battle/drops/drop_mgr.h"
#include "battle/hud/battle_screens.h"
#include "battle/hud/joystick.h"
#include "battle/level/lvl_gate.h"
#include "battle/level/npc.h"
#include "battle/perks/ui_skill_sel.h"
#include "battle/run/battle_time.h"
#include "battle/run/chapter_sd.h"
#include "battle/run/hero_level_up.h"
#include "battle/run/hero_skills.h"
#include "battle/run/lvls_config.h"
#include "battle/run/menu_and_store.h"
#include "combat/actor/actor.h"
#include "combat/actor/actor_sd.h"
#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/physics_components.h"
#include "shell/main.h"
#include "skills/skill.h"
#include "skills/skill_list.h"

namespace qv {

namespace {
// The run's state: BattleRun's alone to write.
BattleRunState gRun;
}  // namespace

// These are read-only views bound to gRun's own fields: they follow each change without copying,
// and other code cannot write through them.
const int& BattleRun::chapter_total_account_exp = gRun.chapter_total_account_exp;
const int& BattleRun::chapter_total_coin = gRun.chapter_total_coin;
const std::vector<std::pair<int, int>>& BattleRun::chapter_total_item = gRun.chapter_total_item;
const bool& BattleRun::IsWinPass = gRun.IsWinPass;
const bool& BattleRun::IsPassAllLvl = gRun.IsPassAllLvl;
const bool& BattleRun::heroWalked = gRun.heroWalked;
const bool& BattleRun::levelEntered = gRun.levelEntered;
const bool& BattleRun::adBoosted = gRun.adBoosted;
const bool& BattleRun::chapterPassedBefore = gRun.chapterPassedBefore;
Signal<bool> BattleRun::dropsCollected;
Signal<> BattleRun::settlementDue;

namespace {
// Shared by all delayed calls of the run, so ExitBattle can cancel them together.
constexpr int kTagRun = 5102;

// Runs fn after `delay` game seconds on the layout, unless the run moved on.
void After(float delay, std::function<void()> fn) {
    // A call queued at epoch 7 is dropped once Begin, ExitBattle or Reset has made it 8. This
    // matters most for Begin and Reset, which do not cancel the queued calls themselves.
    const uint64_t epoch = gRun.epoch;
    auto guarded = [epoch, fn = std::move(fn)] {
        if (epoch == gRun.epoch) fn();
    };
    if (LvlsConfig* host = LvlsConfig::inst)
        host->Invoke(std::move(guarded), delay, kTagRun);
    else
        guarded();  // no layout: nothing can tick, so do not strand the run
}

void EndSlow() {
    if (!BattleTime::SlowMotion()) return;
    BattleTime::SetSlowMotion(false);
    // The list is moved out and slow motion switched off before anything runs, so a callback may
    // ask for a new slow motion without changing the list being walked.
    auto list = std::move(gRun.afterSlow);
    gRun.afterSlow.clear();
    for (auto& fn : list)
        if (fn) fn();
}

void ShowSettlementLater() {
    After(BattleRun::kSettleDelay, [] {
        // Moves on only from Ending, so the settlement is not shown twice when two of these calls
        // are queued.
        if (gRun.state != RunState::Ending) return;
        gRun.state = RunState::Settlement;
        BattleRun::settlementDue.Emit();
        hud::ShowSettlement();
    });
}

int LevelExp() {
    int a = ChapterSD::Aexp(Role::CurChapter);
    if (MenuAndStore* ms = Seam<MenuAndStore>::get(); ms && ms->MonthCardActive())
        a = int(float(a) * ms->MonthCardExpTimes());
    // The month card's factor is applied in float and the fraction cut off: 15 at a factor of 1.5
    // gives 22.
    return a;
}

// The level's drops credited, then what the hero's new level does.
void CollectDrops(bool offerPerk) {
    // Read before the drops are credited, since collecting them can raise the level and
    // HeroLevelUp needs the old one to compare with.
    const int before = Role::CurHeroLevel;
    DropMgr::CollectDrop();
    HeroLevelUp::After(before, offerPerk);
    BattleRun::dropsCollected.Emit(offerPerk);
}

// Nothing of the battle stays on the field once the run is over: the
// target marker, the fast-move disc, the boss warning, and the target the
// marker would follow.
void HideBattleMarkers() {
    if (Main* m = Main::inst)
        for (const Ref<GameObject>& r : {m->AtkTargetEff, m->fastMoveEff, m->bossYJTX})
            if (GameObject* g = r.get(); g && g->activeSelf()) g->SetActive(false);
    if (SkillList* sl = SkillList::Of(Actor::Hero()))
        if (Skill* s = sl->GetDefSkill()) s->ForceActor.reset();
}

void GrantExp(int a) {
    // The run's total grows even without a loaded profile; only the saved account value needs
    // Role::ssd.
    gRun.chapter_total_account_exp += a;
    if (Role::ssd) Role::ssd->SetAccountExp(Role::ssd->mAccountExp + a);
}

// Handles a cleared level after OnPassLvl has ended the fight. Experience and open gates come with
// every clear. If the layout has a next level the run goes back to Walking and records that level
// as reached; otherwise the chapter is complete and the settlement follows the slow motion.
void Win() {
    hud::ShowGuideHint(false);  // the walking hint goes with its level
    GrantExp(LevelExp());
    LvlsConfig* cfg = LvlsConfig::inst;
    if (GameObject* lvl = cfg ? cfg->mCurLvl.get() : nullptr)
        if (LvlConfig* lc = lvl->GetComponent<LvlConfig>()) lc->openGates();
    const bool more = cfg && cfg->Level(Role::CurLevel + 1);
    if (more) {
        gRun.state = RunState::Walking;
        CollectDrops(true);
        Role::SetCurLevel(LvlsConfig::CurLvl + 1);
        if (Role::LvlProgress)
            Role::LvlProgress->OnLevelReached(Role::CurMode, Role::CurChapter, Role::CurLevel);
        return;
    }
    gRun.state = RunState::Ending;
    CollectDrops(false);
    gRun.IsPassAllLvl = true;
    gRun.IsWinPass = true;
    if (Role::LvlProgress) {
        // Only mode 0 can report a last chapter: with chapter 10 cleared and no row 11 in the
        // table, this is true.
        const bool lastChapter =
            Role::CurMode == 0 && !ChapterSD::table.Contains(Role::CurChapter + 1);
        Role::LvlProgress->OnChapterCleared(Role::CurMode, Role::CurChapter, lastChapter);
    }
    // The two waits follow each other: the slow motion runs out first, and its callback then
    // starts the settlement delay.
    BattleRun::SlowMotion([] { ShowSettlementLater(); });
}

// Ends the run on a defeat. The drops gathered so far and the level's experience are still paid,
// and the settlement is queued without slow motion. OnPassLvl has already set IsPassAllLvl to
// false.
void Fall() {
    gRun.state = RunState::Ending;
    CollectDrops(false);
    // A fall's own pay, listed on the settlement with the drops' coins.
    if (const int pay = ChapterSD::FallCoin(Role::CurChapter); pay > 0 && Role::ssd) {
        Role::ssd->AddCoin(pay);
        gRun.chapter_total_coin += pay;
    }
    gRun.IsWinPass = false;
    GrantExp(LevelExp());
    ShowSettlementLater();
}
}  // namespace

const char* RunStateName(RunState s) {
    switch (s) {
        case RunState::Idle:
            return "idle";
        case RunState::Walking:
            return "walking";
        case RunState::Intro:
            return "intro";
        case RunState::Fighting:
            return "fighting";
        case RunState::HeroDown:
            return "herodown";
        case RunState::Ending:
            return "ending";
        case RunState::Settlement:
            return "settlement";
    }
    return "?";
}

RunState BattleRun::state() {
    return gRun.state;
}

const BattleRunState& BattleRun::run() {
    return gRun;
}

void BattleRun::SetAdBoosted(bool on) {
    gRun.adBoosted = on;
}

void BattleRun::NoteHeroStep() {
    // Steps taken before the level is entered do not count as the hero having walked.
    if (gRun.levelEntered) gRun.heroWalked = true;
}

void BattleRun::ClearAccountExp() {
    gRun.chapter_total_account_exp = 0;
}

BattleRunState& BattleRun::StateForTests() {
    return gRun;
}

void BattleRun::AddItemTotal(int id, int n) {
    // Merges by id and keeps the order of first gain: from an empty list, the items 3, 3, 8 give
    // (3, 2) and (8, 1).
    for (auto& [item, count] : gRun.chapter_total_item)
        if (item == id) {
            count += n;
            return;
        }
    gRun.chapter_total_item.emplace_back(id, n);
}

void BattleRun::AddTotals(int coins, const std::vector<int>& items) {
    gRun.chapter_total_coin += coins;
    for (int id : items) AddItemTotal(id, 1);
}
bool BattleRun::slowMotionActive() {
    return BattleTime::SlowMotion();
}

// Starts a run without clearing its coin, item and experience totals; ExitBattle and Reset do
// that.
void BattleRun::Begin(bool intro) {
    ++gRun.epoch;
    gRun.pendingWin = false;
    gRun.heroWalked = false;
    gRun.levelEntered = false;
    // Sampled at the start, before a clear in this run is reported to LvlProgress by Win.
    gRun.chapterPassedBefore =
        Role::LvlProgress &&
        Role::GetChapterStat(Role::CurChapter, Role::CurMode) == Role::ELvlStat::passed;
    gRun.state = intro ? RunState::Intro : RunState::Walking;
}

void BattleRun::OnLevelEntered() {
    gRun.levelEntered = true;
    // Other states are left alone, so a late entry cannot restart a fight in a run that is ending
    // or over.
    if (gRun.state == RunState::Walking || gRun.state == RunState::Intro)
        gRun.state = RunState::Fighting;
}

void BattleRun::OnHeroDown() {
    if (Role::LvlProgress) Role::LvlProgress->AddFailTimes(Role::CurChapter);
    if (gRun.state == RunState::Fighting || gRun.state == RunState::Walking)
        gRun.state = RunState::HeroDown;
}

void BattleRun::Poll() {
    if (gRun.state != RunState::HeroDown) return;
    Actor* h = Actor::Hero();
    // With no hero, or a dead one, the run stays in HeroDown and the next poll looks again.
    if (!h || h->isDead()) return;
    // Revived: back to where he was; a clear that came while he was down
    // now counts.
    gRun.state = LvlsConfig::fireing ? RunState::Fighting : RunState::Walking;
    if (gRun.pendingWin) {
        // Cleared, and the state moved off HeroDown above, before the call: OnPassLvl would
        // otherwise set the win aside again while the fight is on.
        gRun.pendingWin = false;
        OnPassLvl(ExitBattleType::win);
    }
}

// The entry point for every level outcome. A break leaves the battle from any state but Idle. A
// win counts in Fighting, or waits while the hero is down in a running fight; a fall counts in
// Fighting or HeroDown. Win and Fall both leave Fighting, so a repeated outcome for the same level
// is logged and ignored.
void BattleRun::OnPassLvl(ExitBattleType t) {
    if (gRun.state == RunState::Idle) return;
    if (t == ExitBattleType::breaked) {
        gRun.IsPassAllLvl = false;
        LvlsConfig::EndFight();
        ExitBattle();
        return;
    }
    if (t == ExitBattleType::win && gRun.state == RunState::HeroDown && LvlsConfig::fireing) {
        gRun.pendingWin = true;  // decided once the hero is back up or has fallen
        return;
    }
    const bool open = gRun.state == RunState::Fighting ||
                      (gRun.state == RunState::HeroDown && t == ExitBattleType::fall);
    if (!open) {
        log::Info(std::string("level outcome ignored in state ") + RunStateName(gRun.state));
        return;
    }
    gRun.IsPassAllLvl = false;
    LvlsConfig::EndFight();
    gRun.pendingWin = false;
    if (t == ExitBattleType::win)
        Win();
    else
        Fall();
}

// Runs `then` when the slow motion ends, or at once when no run is on. Requests made during one
// stretch share it: they join the list and do not lengthen it.
void BattleRun::SlowMotion(std::function<void()> then) {
    if (gRun.state == RunState::Idle) {
        if (then) then();
        return;
    }
    // Queued before After is called, because without a layout After runs EndSlow immediately and
    // it must find the callback in the list.
    gRun.afterSlow.push_back(std::move(then));
    if (BattleTime::SlowMotion()) return;
    BattleTime::SetSlowMotion(true);
    After(BattleTime::kSlowSeconds, EndSlow);
}

void BattleRun::ExitBattle() {
    if (gRun.state == RunState::Idle) return;
    // Set first, so that any call back into ExitBattle, OnPassLvl or Poll during the steps below
    // returns without acting.
    gRun.state = RunState::Idle;
    ++gRun.epoch;
    gRun.pendingWin = false;
    // Dropped without being run: the callbacks belong to an ending that is no longer wanted.
    gRun.afterSlow.clear();
    if (LvlsConfig* host = LvlsConfig::inst) host->CancelInvoke(kTagRun);
    LvlsConfig::EndFight();
    hud::CloseBattlePopups();
    BattleTime::Reset();
    gRun.adBoosted = false;
    gRun.chapterPassedBefore = false;

    Role::SetCurLevel(1);
    UISkillSel::ResetSkillLib();
    Role::SetCurExp(0);
    gRun.chapter_total_account_exp = 0;
    gRun.chapter_total_coin = 0;
    gRun.chapter_total_item.clear();
    DropMgr::clear();

    Actor* hero = Actor::Hero();
    // The hero outlives the run, so what it left on him is undone here: skills and buffs are
    // removed, control and team restored, his collider switched off, and he and his pets go to
    // idle.
    if (hero) {
        heroskills::DetachAll();
        heroskills::ClearBuffs();
        hero->mCurAttri.setv(AAttri::lifec, 1.f);
        JoyStickPlayerMove::SetEnable(true);
        hero->setTeam(Actor::team_hero);
        if (auto* c = hero->GetComponent<Collider>()) c->setEnabled(false);
        hero->EnterAction<ActIdle>();
        for (Actor* p : {hero->pet1.get(), hero->pet2.get()})
            if (p) p->EnterAction<ActIdle>();
    }
    Actor::destroyActors(Actor::team_hero);
    HideBattleMarkers();
    hud::ShowBattleView(false);
    // IsPassAllLvl still tells how the run ended: Win sets it true on the last level, while a
    // break or a fall leaves it false. It is therefore not reset before this call.
    if (MenuAndStore* ms = Seam<MenuAndStore>::get()) ms->ShowMenu(gRun.IsPassAllLvl);
    Npc::ClearAllNpc();
    // Looked up again because destroyActors ran since the first lookup, and the old pointer may no
    // longer be the hero.
    if (hero = Actor::Hero(); hero) {
        // Taken off his parent, keeping his world place, so that he does not go with it when the
        // layout is removed.
        if (hero->transform().parent()) hero->transform().SetParent(nullptr, true);
        // Put away as at start-up (hidden with his pets, kept across scene
        // loads): the menu scene has no room for him to stand in, and the
        // next chapter start or the bag screen shows him again.
        ParkHero(*hero);
    }
    gRun.IsWinPass = true;
    LvlsConfig::ResetRunState();
    // The scene is checked for before loading, since the fallback below must destroy the layout
    // itself.
    if (Resources::Get().KindOf(std::string("Scenes/") + kMenuScene) == ResKind::Scene) {
        Engine::Get().scenes().LoadAsync(kMenuScene);
    } else {
        // Without the menu scene the chapter layout still must go.
        log::Warn(std::string("menu scene ") + kMenuScene + " missing; chapter layout removed");
        if (LvlsConfig* cfg = LvlsConfig::inst) Engine::Get().Destroy(cfg->gameObject());
    }
}

// Puts the run's state back to idle without the rest of ExitBattle: the hero, the menu, the scene,
// the perk library and Role's level and experience are not touched. Queued calls are not cancelled
// here; the new epoch makes them do nothing.
void BattleRun::Reset() {
    ++gRun.epoch;
    gRun.state = RunState::Idle;
    gRun.pendingWin = false;
    BattleTime::Reset();  // the slow motion and a pause or perk choice left held
    gRun.afterSlow.clear();
    gRun.adBoosted = false;
    gRun.chapterPassedBefore = false;
    gRun.chapter_total_account_exp = 0;
    gRun.chapter_total_coin = 0;
    gRun.chapter_total_item.clear();
    gRun.IsWinPass = true;
    gRun.IsPassAllLvl = false;
    LvlsConfig::ResetRunState();
}

}  // namespace qv
