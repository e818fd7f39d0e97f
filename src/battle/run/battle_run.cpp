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

int BattleRun::chapter_total_account_exp = 0;
int BattleRun::chapter_total_coin = 0;
std::vector<std::pair<int, int>> BattleRun::chapter_total_item;
bool BattleRun::IsWinPass = true;
bool BattleRun::IsPassAllLvl = false;
bool BattleRun::heroWalked = false;
bool BattleRun::levelEntered = false;
bool BattleRun::adBoosted = false;
bool BattleRun::chapterPassedBefore = false;
Signal<bool> BattleRun::dropsCollected;
Signal<> BattleRun::settlementDue;

namespace {
constexpr int kTagRun = 5102;

RunState gState = RunState::Idle;
// Bumped whenever the run is torn down or begun: timers of an older run
// compare it and drop themselves.
uint64_t gEpoch = 1;
bool gPendingWin = false;
std::vector<std::function<void()>> gAfterSlow;

// Runs fn after `delay` game seconds on the layout, unless the run moved on.
void After(float delay, std::function<void()> fn) {
    const uint64_t epoch = gEpoch;
    auto guarded = [epoch, fn = std::move(fn)] {
        if (epoch == gEpoch) fn();
    };
    if (LvlsConfig* host = LvlsConfig::inst)
        host->Invoke(std::move(guarded), delay, kTagRun);
    else
        guarded();  // no layout: nothing can tick, so do not strand the run
}

void EndSlow() {
    if (!BattleTime::SlowMotion()) return;
    BattleTime::SetSlowMotion(false);
    auto list = std::move(gAfterSlow);
    gAfterSlow.clear();
    for (auto& fn : list)
        if (fn) fn();
}

void ShowSettlementLater() {
    After(BattleRun::kSettleDelay, [] {
        if (gState != RunState::Ending) return;
        gState = RunState::Settlement;
        BattleRun::settlementDue.Emit();
        hud::ShowSettlement();
    });
}

int LevelExp() {
    int a = ChapterSD::Aexp(Role::CurChapter);
    if (MenuAndStore* ms = Seam<MenuAndStore>::get(); ms && ms->MonthCardActive())
        a = int(float(a) * ms->MonthCardExpTimes());
    return a;
}

// The level's drops credited, then what the hero's new level does.
void CollectDrops(bool offerPerk) {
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
    BattleRun::chapter_total_account_exp += a;
    if (Role::ssd) Role::ssd->SetAccountExp(Role::ssd->mAccountExp + a);
}

void Win() {
    hud::ShowGuideHint(false);  // the walking hint goes with its level
    GrantExp(LevelExp());
    LvlsConfig* cfg = LvlsConfig::inst;
    if (GameObject* lvl = cfg ? cfg->mCurLvl.get() : nullptr)
        if (LvlConfig* lc = lvl->GetComponent<LvlConfig>()) lc->openGates();
    const bool more = cfg && cfg->Level(Role::CurLevel + 1);
    if (more) {
        gState = RunState::Walking;
        CollectDrops(true);
        Role::CurLevel = LvlsConfig::CurLvl + 1;
        if (Role::LvlProgress)
            Role::LvlProgress->OnLevelReached(Role::CurMode, Role::CurChapter, Role::CurLevel);
        return;
    }
    gState = RunState::Ending;
    CollectDrops(false);
    BattleRun::IsPassAllLvl = true;
    BattleRun::IsWinPass = true;
    if (Role::LvlProgress) {
        const bool lastChapter =
            Role::CurMode == 0 && !ChapterSD::table.Contains(Role::CurChapter + 1);
        Role::LvlProgress->OnChapterCleared(Role::CurMode, Role::CurChapter, lastChapter);
    }
    BattleRun::SlowMotion([] { ShowSettlementLater(); });
}

void Fall() {
    gState = RunState::Ending;
    CollectDrops(false);
    BattleRun::IsWinPass = false;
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
    return gState;
}

void BattleRun::AddItemTotal(int id, int n) {
    for (auto& [item, count] : chapter_total_item)
        if (item == id) {
            count += n;
            return;
        }
    chapter_total_item.emplace_back(id, n);
}

void BattleRun::AddTotals(int coins, const std::vector<int>& items) {
    chapter_total_coin += coins;
    for (int id : items) AddItemTotal(id, 1);
}
bool BattleRun::slowMotionActive() {
    return BattleTime::SlowMotion();
}

void BattleRun::Begin(bool intro) {
    ++gEpoch;
    gPendingWin = false;
    heroWalked = false;
    levelEntered = false;
    chapterPassedBefore =
        Role::LvlProgress &&
        Role::GetChapterStat(Role::CurChapter, Role::CurMode) == Role::ELvlStat::passed;
    gState = intro ? RunState::Intro : RunState::Walking;
}

void BattleRun::OnLevelEntered() {
    levelEntered = true;
    if (gState == RunState::Walking || gState == RunState::Intro) gState = RunState::Fighting;
}

void BattleRun::OnHeroDown() {
    if (Role::LvlProgress) Role::LvlProgress->AddFailTimes(Role::CurChapter);
    if (gState == RunState::Fighting || gState == RunState::Walking) gState = RunState::HeroDown;
}

void BattleRun::Poll() {
    if (gState != RunState::HeroDown) return;
    Actor* h = Actor::Hero();
    if (!h || h->isDead()) return;
    // Revived: back to where he was; a clear that came while he was down
    // now counts.
    gState = LvlsConfig::fireing ? RunState::Fighting : RunState::Walking;
    if (gPendingWin) {
        gPendingWin = false;
        OnPassLvl(ExitBattleType::win);
    }
}

void BattleRun::OnPassLvl(ExitBattleType t) {
    if (gState == RunState::Idle) return;
    if (t == ExitBattleType::breaked) {
        IsPassAllLvl = false;
        LvlsConfig::fireing = false;
        ExitBattle();
        return;
    }
    if (t == ExitBattleType::win && gState == RunState::HeroDown && LvlsConfig::fireing) {
        gPendingWin = true;  // decided once the hero is back up or has fallen
        return;
    }
    const bool open =
        gState == RunState::Fighting || (gState == RunState::HeroDown && t == ExitBattleType::fall);
    if (!open) {
        log::Info(std::string("level outcome ignored in state ") + RunStateName(gState));
        return;
    }
    IsPassAllLvl = false;
    LvlsConfig::fireing = false;
    gPendingWin = false;
    if (t == ExitBattleType::win)
        Win();
    else
        Fall();
}

void BattleRun::SlowMotion(std::function<void()> then) {
    if (gState == RunState::Idle) {
        if (then) then();
        return;
    }
    gAfterSlow.push_back(std::move(then));
    if (BattleTime::SlowMotion()) return;
    BattleTime::SetSlowMotion(true);
    After(BattleTime::kSlowSeconds, EndSlow);
}

void BattleRun::ExitBattle() {
    if (gState == RunState::Idle) return;
    gState = RunState::Idle;
    ++gEpoch;
    gPendingWin = false;
    gAfterSlow.clear();
    if (LvlsConfig* host = LvlsConfig::inst) host->CancelInvoke(kTagRun);
    LvlsConfig::fireing = false;
    hud::CloseBattlePopups();
    BattleTime::Reset();
    adBoosted = false;
    chapterPassedBefore = false;

    Role::CurLevel = 1;
    UISkillSel::ResetSkillLib();
    Role::SetCurExp(0);
    chapter_total_account_exp = 0;
    chapter_total_coin = 0;
    chapter_total_item.clear();
    DropMgr::clear();

    Actor* hero = Actor::Hero();
    if (hero) {
        heroskills::DetachAll();
        heroskills::ClearBuffs();
        hero->mCurAttri.setv(AAttri::lifec, 1.f);
        JoyStickPlayerMove::Enable = true;
        hero->setTeam(Actor::team_hero);
        if (auto* c = hero->GetComponent<Collider>()) c->setEnabled(false);
        hero->EnterAction<ActIdle>();
        for (Actor* p : {hero->pet1.get(), hero->pet2.get()})
            if (p) p->EnterAction<ActIdle>();
    }
    Actor::destroyActors(Actor::team_hero);
    HideBattleMarkers();
    hud::ShowBattleView(false);
    if (MenuAndStore* ms = Seam<MenuAndStore>::get()) ms->ShowMenu(IsPassAllLvl);
    Npc::ClearAllNpc();
    if (hero = Actor::Hero(); hero) {
        if (hero->transform().parent()) hero->transform().SetParent(nullptr, true);
        // Put away as at start-up (hidden with his pets, kept across scene
        // loads): the menu scene has no room for him to stand in, and the
        // next chapter start or the bag screen shows him again.
        ParkHero(*hero);
    }
    IsWinPass = true;
    LvlsConfig::ResetRunState();
    if (Resources::Get().KindOf(std::string("Scenes/") + kMenuScene) == ResKind::Scene) {
        Engine::Get().scenes().LoadAsync(kMenuScene);
    } else {
        // Without the menu scene the chapter layout still must go.
        log::Warn(std::string("menu scene ") + kMenuScene + " missing; chapter layout removed");
        if (LvlsConfig* cfg = LvlsConfig::inst) Engine::Get().Destroy(cfg->gameObject());
    }
}

void BattleRun::Reset() {
    ++gEpoch;
    gState = RunState::Idle;
    gPendingWin = false;
    BattleTime::Reset();  // the slow motion and a pause or perk choice left held
    gAfterSlow.clear();
    adBoosted = false;
    chapterPassedBefore = false;
    chapter_total_account_exp = 0;
    chapter_total_coin = 0;
    chapter_total_item.clear();
    IsWinPass = true;
    IsPassAllLvl = false;
    LvlsConfig::ResetRunState();
}

}  // namespace qv
