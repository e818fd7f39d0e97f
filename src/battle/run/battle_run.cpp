#include "battle/run/battle_run.h"

#include <vector>

#include "battle/level/lvl_gate.h"
#include "battle/level/npc.h"
#include "battle/run/chapter_sd.h"
#include "battle/run/lvls_config.h"
#include "battle/run/run_hooks.h"
#include "combat/actor/actor.h"
#include "combat/damage/battle_hooks.h"
#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_components.h"

namespace qv {

int BattleRun::chapter_total_account_exp = 0;
int BattleRun::chapter_total_coin = 0;
std::vector<std::pair<int, int>> BattleRun::chapter_total_item;
bool BattleRun::IsWinPass = true;
bool BattleRun::IsPassAllLvl = false;

namespace {
constexpr int kTagRun = 5102;

RunState gState = RunState::Idle;
// Bumped whenever the run is torn down or begun: timers of an older run
// compare it and drop themselves.
uint64_t gEpoch = 1;
bool gPendingWin = false;
bool gSlow = false;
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
    if (!gSlow) return;
    gSlow = false;
    Clock& c = Engine::Get().clock();
    if (c.timeScale() == BattleRun::kSlowScale) c.setTimeScale(1);
    auto list = std::move(gAfterSlow);
    gAfterSlow.clear();
    for (auto& fn : list)
        if (fn) fn();
}

void ShowSettlementLater() {
    After(BattleRun::kSettleDelay, [] {
        if (gState != RunState::Ending) return;
        gState = RunState::Settlement;
        if (RunHooks::showSettlement) RunHooks::showSettlement();
    });
}

int LevelExp() {
    int a = ChapterSD::Aexp(Role::CurChapter);
    if (RunHooks::MonthCardActive()) {
        const float k = RunHooks::monthCardExpTimes ? RunHooks::monthCardExpTimes() : 1.f;
        a = int(float(a) * k);
    }
    return a;
}

void GrantExp(int a) {
    BattleRun::chapter_total_account_exp += a;
    if (Role::ssd) Role::ssd->SetAccountExp(Role::ssd->mAccountExp + a);
}

void Win() {
    GrantExp(LevelExp());
    LvlsConfig* cfg = LvlsConfig::inst;
    if (GameObject* lvl = cfg ? cfg->mCurLvl.get() : nullptr)
        if (LvlConfig* lc = lvl->GetComponent<LvlConfig>()) lc->openGates();
    const bool more = cfg && cfg->Level(Role::CurLevel + 1);
    if (more) {
        gState = RunState::Walking;
        if (RunHooks::dropCollect) RunHooks::dropCollect(true);
        Role::CurLevel = LvlsConfig::CurLvl + 1;
        if (Role::LvlProgress)
            Role::LvlProgress->OnLevelReached(Role::CurMode, Role::CurChapter, Role::CurLevel);
        return;
    }
    gState = RunState::Ending;
    if (RunHooks::dropCollect) RunHooks::dropCollect(false);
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
    if (RunHooks::dropCollect) RunHooks::dropCollect(false);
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
    return gSlow;
}

void BattleRun::Begin(bool intro) {
    ++gEpoch;
    gPendingWin = false;
    gState = intro ? RunState::Intro : RunState::Walking;
}

void BattleRun::OnLevelEntered() {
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
    if (gSlow) return;
    gSlow = true;
    Engine::Get().clock().setTimeScale(kSlowScale);
    if (RunHooks::slowTimeEffect) RunHooks::slowTimeEffect();
    After(kSlowTime, EndSlow);
}

void BattleRun::ExitBattle() {
    if (gState == RunState::Idle) return;
    gState = RunState::Idle;
    ++gEpoch;
    gPendingWin = false;
    gSlow = false;
    gAfterSlow.clear();
    if (LvlsConfig* host = LvlsConfig::inst) host->CancelInvoke(kTagRun);
    Engine::Get().clock().setTimeScale(1);
    LvlsConfig::fireing = false;
    if (RunHooks::closeBattlePopups) RunHooks::closeBattlePopups();

    Role::CurLevel = 1;
    if (RunHooks::skillSelReset) RunHooks::skillSelReset();
    Role::SetCurExp(0);
    chapter_total_account_exp = 0;
    chapter_total_coin = 0;
    chapter_total_item.clear();
    if (RunHooks::dropClear) RunHooks::dropClear();

    Actor* hero = Actor::Hero();
    if (hero) {
        if (RunHooks::detachHeroSkills) RunHooks::detachHeroSkills();
        if (RunHooks::clearHeroBuffs) RunHooks::clearHeroBuffs();
        hero->mCurAttri.setv(AAttri::lifec, 1.f);
        if (BattleHooks::joystickEnable) BattleHooks::joystickEnable(true);
        hero->setTeam(Actor::team_hero);
        if (auto* c = hero->GetComponent<Collider>()) c->setEnabled(false);
        hero->EnterAction<ActIdle>();
        for (Actor* p : {hero->pet1.get(), hero->pet2.get()})
            if (p) p->EnterAction<ActIdle>();
    }
    Actor::destroyActors(Actor::team_hero);
    if (RunHooks::showBattleView) RunHooks::showBattleView(false);
    if (RunHooks::showMenu) RunHooks::showMenu(IsPassAllLvl);
    Npc::ClearAllNpc();
    if (hero = Actor::Hero(); hero && hero->transform().parent()) {
        hero->transform().SetParent(nullptr, true);
        Engine::Get().DontDestroyOnLoad(hero->gameObject());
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

void BattleRun::Install() {
    BattleHooks::fireing = [] { return LvlsConfig::fireing; };
    BattleHooks::addMonsterCount = [](int d) { return LvlsConfig::MonsterCount += d; };
    BattleHooks::placeLvlNpcs = [] {
        if (LvlsConfig* c = LvlsConfig::inst) c->PlaceLvlNpcs();
    };
    BattleHooks::passLvl = [](int o) {
        if (o >= 0 && o <= 2)
            OnPassLvl(ExitBattleType(o));
        else
            log::Error("level outcome " + std::to_string(o) + " unknown");
    };
    BattleHooks::setSkillRollCountWhenBegin = [](int v) {
        LvlsConfig::SkillRollCountWhenBegin = v;
    };
    BattleHooks::addFailTimes = [] { OnHeroDown(); };
    BattleHooks::slowMotion = [](std::function<void()> then) {
        // The hero's death: only while he is down in this run; after the
        // level has ended his death changes nothing.
        if (gState == RunState::Idle || gState == RunState::HeroDown) SlowMotion(std::move(then));
    };
}

void BattleRun::Reset() {
    ++gEpoch;
    gState = RunState::Idle;
    gPendingWin = false;
    if (gSlow && Engine::Exists()) Engine::Get().clock().setTimeScale(1);
    gSlow = false;
    gAfterSlow.clear();
    chapter_total_account_exp = 0;
    chapter_total_coin = 0;
    chapter_total_item.clear();
    IsWinPass = true;
    IsPassAllLvl = false;
    LvlsConfig::ResetRunState();
}

}  // namespace qv
