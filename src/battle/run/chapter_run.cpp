/*
 * Takes a chapter from the start request to a running level 1. Begin refuses while a run is on,
 * then checks the chapter, takes the stamina and asks for the scene; a per-frame hook waits for
 * the load and calls Start in it. Start sets Role's chapter and level first, because the level
 * lookup and the hero's placement read them, then builds the layout and starts BattleRun. Whether
 * level 1 holds a plane decides if it ends in the intro or with the hero at the entrance.
 */
#include "battle/run/chapter_run.h"

#include <memory>

#include "battle/hud/battle_screens.h"
#include "battle/level/layout_check.h"
#include "battle/level/lvl_plane_trigger.h"
#include "battle/run/battle_run.h"
#include "battle/run/chapter_sd.h"
#include "battle/run/hero_skills.h"
#include "battle/run/lvls_config.h"
#include "combat/actor/actor.h"
#include "combat/actor/hp_slider.h"
#include "persist/profile/role.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/physics_components.h"
#include "shell/sound_out.h"

namespace qv {

namespace {
// Returns false so that a caller can log, fill err and leave in one statement; err may be null.
bool Fail(std::string* err, const std::string& why) {
    log::Error(why);
    if (err) *err = why;
    return false;
}

}  // namespace

bool ChapterRun::CanStart(int chapter, std::string* err) {
    const std::string c = "chapter " + std::to_string(chapter);
    if (!ChapterSD::Row(chapter)) return Fail(err, c + ": no row in the chapter list");
    if (ChapterSD::Scene(chapter).empty()) return Fail(err, c + ": not playable (no scene)");
    const std::string layout = ChapterSD::Layout(chapter);
    if (layout.empty()) return Fail(err, c + ": no \"monsters\" layout name");
    auto tpl = Resources::Get().Template(ChapterSD::kLayoutRoot + layout);
    if (!tpl) return Fail(err, c + ": layout " + ChapterSD::kLayoutRoot + layout + " not found");
    // The layout is examined as a template, before any object is built from it, and only its first
    // error is reported.
    LayoutReport rep = CheckLayout(tpl->data);
    if (!rep.ok()) return Fail(err, c + ": layout " + layout + ": " + rep.errors.front());
    if (Resources::Get().KindOf("Scenes/" + ChapterSD::Scene(chapter)) != ResKind::Scene)
        return Fail(err, c + ": scene " + ChapterSD::Scene(chapter) + " not found");
    return true;
}

bool ChapterRun::Begin(int chapter, const std::function<bool()>& takeStamina,
                       std::function<void(LvlsConfig*)> started) {
    if (BattleRun::state() != RunState::Idle) {
        log::Error("a chapter run is already on");
        return false;
    }
    // The check stands before takeStamina so that a chapter that cannot start costs nothing. An
    // empty takeStamina counts as consent.
    if (!CanStart(chapter)) return false;
    if (takeStamina && !takeStamina()) return false;
    auto load = Engine::Get().scenes().LoadAsync(ChapterSD::Scene(chapter));
    // AddHook returns the id only after the lambda has been made, so the id travels in a shared
    // int that the lambda reads to remove itself.
    auto hook = std::make_shared<int>(0);
    *hook = Engine::Get().AddHook(FramePhase::PreUpdate, [load, hook, chapter, started] {
        // Either flag ends the wait: a failed load still reaches started, with nullptr.
        if (!load->isDone && !load->failed) return;
        Engine::Get().RemoveHook(*hook);
        LvlsConfig* cfg = nullptr;
        if (load->failed)
            log::Error("chapter scene " + load->name + " failed to load");
        else
            cfg = Start(chapter);
        if (started) started(cfg);
    });
    return true;
}

LvlsConfig* ChapterRun::Start(int chapter) {
    Role::SetCurChapter(chapter);
    Role::SetCurLevel(1);
    const std::string path = ChapterSD::kLayoutRoot + ChapterSD::Layout(chapter);
    GameObject* root = Engine::Get().Instantiate(path);
    LvlsConfig* cfg = root ? root->GetComponent<LvlsConfig>() : nullptr;
    if (!cfg) {
        log::Error("chapter " + std::to_string(chapter) + ": layout " + path +
                   (root ? " has no LvlsConfig" : " cannot be built"));
        if (root) Engine::Get().DestroyImmediate(root);
        return nullptr;
    }
    LvlsConfig::ResetRunState();
    if (const std::string m = ChapterSD::Music(chapter); !m.empty()) sound::Music(m);

    Actor* hero = Actor::Hero();
    GameObject* lvl = cfg->Level(Role::CurLevel);
    LvlPlaneTrigger* plane = nullptr;
    // A LvlPlaneTrigger on the "feiji" child selects the intro; without the child or the component
    // the hero walks in.
    if (GameObject* f = lvl ? lvl->Find("feiji") : nullptr)
        plane = f->GetComponent<LvlPlaneTrigger>();
    if (hero) {
        if (ActDeath* d = hero->GetComponent<ActDeath>()) d->RelifeCountUseCoin = 0;
        heroskills::ShowMarks(*hero, false);
    }
    Role::SetCurExp(0);
    BattleRun::Begin(plane != nullptr);
    if (plane) {
        if (hero)
            if (auto* c = hero->GetComponent<Collider>()) c->setEnabled(true);
        // The intro path ends here, skipping the placement and the battle view below; LvlsConfig
        // shows that view itself when the level is entered.
        plane->StartPlay(true);
        return cfg;
    }
    if (hero) {
        // Without an enterPoint the hero keeps his position but is still shown.
        if (GameObject* at = cfg->GetCurLvlBorthPos(Role::CurLevel)) {
            hero->transform().setPosition(at->transform().position());
            hero->transform().setRotation(at->transform().rotation());
        }
        hero->gameObject()->SetActive(true);
        if (auto* c = hero->GetComponent<Collider>()) c->setEnabled(true);
        hero->ShowPets();
        hero->ResetPetPos();
    }
    // The stick lives on the battle screen: the hero has to walk into the
    // first entrance with it, and the walking hint says so from the start.
    hud::ShowBattleView(true);
    hud::ShowGuideHint(true);
    return cfg;
}

}  // namespace qv
