/*
 * Gives the level run plain functions over three screens found through their static inst pointers.
 * Showing the battle view or the settlement first builds whichever screens are absent, while the
 * remaining battle view calls act only if that screen exists. The pointers are looked up again on
 * each call, so none is held here.
 */
#include "battle/hud/battle_screens.h"

#include <string>

#include "battle/hud/battle_view.h"
#include "battle/settle/ui_jie_shuan.h"
#include "battle/settle/ui_pause.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "shell/small_components.h"

namespace qv::hud {

namespace {
void ShowObj(const Ref<GameObject>& r, bool on) {
    if (GameObject* g = r.get(); g && g->activeSelf() != on) g->SetActive(on);
}
}  // namespace

bool EnsureBattleScreens(GameObject* canvas) {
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
        // The index also advances past a screen that already exists: with only the battle view
        // present, the pause panel goes to 1 and the settlement to 2. A failed template returns
        // earlier and leaves its slot to the next screen.
        ++index;
    };
    ensure(BattleView::inst != nullptr, "UI/BattleView");
    ensure(UIPause::inst != nullptr, "UI/UIPause");
    ensure(UIJieShuan::inst != nullptr, "UI/UIJieShuan");
    return ok;
}

void ShowBattleView(bool on) {
    if (on) EnsureBattleScreens();
    if (BattleView* v = BattleView::inst) ShowObj(Ref<GameObject>(v->gameObject()), on);
}

void ShowSkipIntro(std::function<void()> onSkip) {
    if (BattleView* v = BattleView::inst) v->ShowSkipIntro(std::move(onSkip));
}

void HideSkipIntro() {
    if (BattleView* v = BattleView::inst) v->HideSkipIntro();
}

void ShowGuideHint(bool on) {
    if (BattleView* v = BattleView::inst) ShowObj(v->ForGuideBattle, on);
}

void ShowSettlement() {
    EnsureBattleScreens();
    UIJieShuan::DelayShowJieShuan();
}

void CloseBattlePopups() {
    if (BattleView* v = BattleView::inst) v->CloseRelifeNoResult();
    UIPause::Close();
}

}  // namespace qv::hud
