#include "battle/hud/register_hud.h"

#include "battle/drops/drop_mgr.h"
#include "battle/hud/battle_view.h"
#include "battle/hud/joystick.h"
#include "battle/hud/pass_listener.h"
#include "battle/run/run_hooks.h"
#include "battle/settle/ui_jie_shuan.h"
#include "battle/settle/ui_pause.h"
#include "combat/damage/battle_hooks.h"
#include "persist/profile/role.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "shell/small_components.h"
#include "skills/skill_hooks.h"

namespace qv {

namespace {
void ShowObj(const Ref<GameObject>& r, bool on) {
    if (GameObject* g = r.get(); g && g->activeSelf() != on) g->SetActive(on);
}

BattleView* View() {
    return BattleView::inst;
}
}  // namespace

bool hud::EnsureBattleScreens(GameObject* canvas) {
    if (!canvas && UICanvas::inst) canvas = UICanvas::inst->gameObject();
    if (!canvas) {
        log::Error("battle screens: no interface canvas");
        return false;
    }
    Engine& e = Engine::Get();
    bool ok = true;
    int index = 0;
    auto ensure = [&](bool exists, const char* path) {
        if (!exists) {
            GameObject* go = e.Instantiate(path, canvas);
            if (!go) {
                log::Error(std::string("battle screens: template ") + path + " failed");
                ok = false;
                return;
            }
            go->transform().SetSiblingIndex(index);
        }
        ++index;
    };
    ensure(BattleView::inst != nullptr, "UI/BattleView");
    ensure(UIPause::inst != nullptr, "UI/UIPause");
    ensure(UIJieShuan::inst != nullptr, "UI/UIJieShuan");
    return ok;
}

void RegisterHudComponents() {
    auto& r = ComponentRegistry::Get();
    r.Add<BattleView>();
    r.Add<JoyStick>();
    r.Add<JoyStickPlayerMove>();
    r.Add<PlayerMovePassListener>();
    InstallHudHooks();
}

void InstallHudHooks() {
    // --- combat rules ---
    BattleHooks::joystickEnable = [](bool on) { JoyStickPlayerMove::Enable = on; };
    BattleHooks::reviveDialog = [](std::function<void(int)> result) {
        BattleView* v = View();
        if (v && v->gameObject()->activeInHierarchy())
            v->ShowRelifeDialog(std::move(result));
        else if (result)
            result(BattleView::relife_no);
    };
    BattleHooks::inPassZone = [] { return PlayerMovePassListener::InPassZone(); };
    PlayerMovePassListener::ConnectPassModifier();

    // --- the hero hurt: red flash (after whatever else is bound) ---
    static bool flashBound = false;
    if (!flashBound) {
        flashBound = true;
        auto prev = SkillHooks::heroHurt;
        SkillHooks::heroHurt = [prev] {
            if (prev) prev();
            if (BattleView* v = View()) v->LifeFlush(1.1f);
        };
    }

    // --- profile: the experience bar follows the run's experience ---
    static bool expBound = false;
    if (!expBound) {
        expBound = true;
        auto prev = Role::hooks.changed;
        Role::hooks.changed = [prev](Role::Shown what) {
            if (prev) prev(what);
            if (what == Role::Shown::HeroExp)
                if (BattleView* v = View()) v->RefreshExp();
        };
    }
    DropMgr::hooks.showHeroLevel = [](int level) {
        if (BattleView* v = View()) v->SetLevelText(level);
    };

    // --- level run ---
    RunHooks::showBattleView = [](bool on) {
        if (on) hud::EnsureBattleScreens();
        if (BattleView* v = View()) ShowObj(Ref<GameObject>(v->gameObject()), on);
    };
    RunHooks::showSkipIntro = [](std::function<void()> onSkip) {
        if (BattleView* v = View()) v->ShowSkipIntro(std::move(onSkip));
    };
    RunHooks::hideSkipIntro = [] {
        if (BattleView* v = View()) v->HideSkipIntro();
    };
    RunHooks::expBar = [](bool on) {
        if (BattleView* v = View()) ShowObj(v->expSlider, on);
    };
    RunHooks::bossBar = [](bool on) {
        if (BattleView* v = View()) ShowObj(v->bossHpSlider, on);
    };
    RunHooks::bossBarFill = [](float f) {
        if (BattleView* v = View()) v->SetBossFill(f);
    };
    RunHooks::guideHint = [](bool on) {
        if (BattleView* v = View()) ShowObj(v->ForGuideBattle, on);
    };
    RunHooks::showSettlement = [] {
        hud::EnsureBattleScreens();
        UIJieShuan::DelayShowJieShuan();
    };
    RunHooks::closeBattlePopups = [] {
        if (BattleView* v = View()) v->CloseRelifeNoResult();
        UIPause::Close();
    };
}

}  // namespace qv
