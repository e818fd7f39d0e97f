/*
 * Runs the battle UI on a real engine and lets tests drive it as a player would. A test pushes
 * pointer events or sets keys, calls Frames so that the event system and the components read them,
 * and then looks at the hero's action, the widgets or the logged messages. Screens, profile, hero,
 * input and log sink are reached through statics, so SetUp resets them before it builds the
 * screens and TearDown undoes them while the engine is still alive. Derived fixtures must call
 * this SetUp first.
 */
#pragma once
// The battle screen, pause panel and settlement built from their shipped
// templates on a headless engine, with a hero unit, fresh profile records,
// the event system reading the scripted pointer stream, and counters for
// the results the screens pass on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/hud/battle_screens.h"
#include "battle/hud/battle_view.h"
#include "battle/hud/joystick.h"
#include "battle/hud/register_hud.h"
#include "battle/hud/stick_driver.h"
#include "battle/perks/battle_ads.h"
#include "battle/run/battle_run.h"
#include "battle/run/chapter_sd.h"
#include "battle/run/lvls_config.h"
#include "battle/settle/register_settle.h"
#include "battle/settle/ui_jie_shuan.h"
#include "battle/settle/ui_pause.h"
#include "combat/actor/actor.h"
#include "combat/actor/actor_sd.h"
#include "combat/damage/hurt_text_canvas.h"
#include "combat/game_layers.h"
#include "combat/register_combat.h"
#include "persist/bag/baggage_pd.h"
#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/render_components.h"
#include "platform/core/resources.h"
#include "platform/core/screen.h"
#include "platform/physics/physics_components.h"
#include "platform/ui/back_key.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/register.h"
#include "support/fake_ads.h"
#include "support/unit_builder.h"
#include "ui/notices/install.h"

namespace qv::hud_test {

class HudWorld : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.02f;
    Engine engine;
    // Built from the engine, so it has to be declared after it; it is also destroyed before it.
    PhysicsSystem phys{engine, GameLayerMatrix()};
    EventSystem es;
    GameObject* canvas = nullptr;
    GameObject* layout = nullptr;
    test_support::FakeAds ads;
    BattleView* view = nullptr;
    Actor* hero = nullptr;
    // Holds every message that is not Info, warnings included, since SetUp cleared it.
    std::vector<std::string> errors;
    std::vector<std::string> oldRoots;

    void SetUp() override {
        oldRoots = Resources::Get().Roots();
        Resources::Get().SetRoots({std::string(QV_SOURCE_DIR) + "/Assets/Game/Resources/"});
        // The sink captures this fixture, so TearDown must remove it before the fixture is gone.
        log::SetSink([this](log::Level lv, std::string_view m) {
            if (lv != log::Level::Info) errors.emplace_back(m);
        });
        screen::Set(1080, 1920);
        screen::SetSafeArea({});
        // Input is global. Clearing on both sides of ReleaseAll keeps events of an earlier test,
        // and the release itself, out of the first frame.
        input::BeginFrame();
        input::ReleaseAll();
        input::BeginFrame();
        // Registration comes before EnsureBattleScreens, which builds objects from templates that
        // name these component types.
        RegisterShellComponents();
        RegisterUiComponents();
        RegisterPhysicsComponents();
        RegisterCombatComponents();
        InstallTextAndNotices();
        ComponentRegistry::Get().Add<LvlsConfig>();
        Actor::ClearTeams();
        HurtTextCanvas::actors.clear();
        BattleRun::Reset();
        StickDriver::Reset();
        JoyStickPlayerMove::SetEnable(true);
        RegisterHudComponents();
        RegisterSettleComponents();

        Role::ResetProfile();
        // The records are installed after the reset and before chapter, level and mode are set, so
        // those values go into the new profile.
        Role::StateForTests().ssd = std::make_unique<Role::ssd_pd>();
        Role::StateForTests().LvlProgress = std::make_unique<Role::lvlprg_pd>();
        Role::StateForTests().bag = std::make_unique<Role::baggage_pd>();
        Role::SetCurChapter(1);
        Role::SetCurLevel(1);
        Role::SetCurMode(0);

        hero = Unit("hero", Vec3(0), Actor::team_hero, 100);
        Actor::SetHero(hero);

        canvas = engine.Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        // The back key, as the launcher has it.
        engine.Create("BackKey")->AddComponent<BackKey>();
        es.Install(engine);
        // From here only messages from building the screens count, and the check two lines on
        // expects none.
        errors.clear();
        // A failed ASSERT leaves SetUp at once; GoogleTest then skips the test body but still runs
        // TearDown, which must therefore cope with a half-built fixture.
        ASSERT_TRUE(hud::EnsureBattleScreens(canvas));
        // The streamed part is evaluated only on failure, so front() is not called on an empty
        // list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        view = BattleView::inst;
        ASSERT_NE(view, nullptr);
        ASSERT_NE(UIPause::inst, nullptr);
        ASSERT_NE(UIJieShuan::inst, nullptr);
        view->gameObject()->SetActive(true);
        Frames(1);
    }

    void TearDown() override {
        es.Uninstall();
        input::ReleaseAll();
        input::BeginFrame();
        StickDriver::Reset();
        BattleRun::Reset();
        Actor::SetHero(nullptr);
        Role::ResetProfile();
        // Tests fill these static tables themselves; emptying them keeps the rows from reaching
        // the next test.
        ChapterSD::table = {};
        MonsterSD::table = {};
        log::SetSink(nullptr);
        Resources::Get().SetRoots(oldRoots);
    }

    Actor* Unit(const std::string& name, Vec3 pos, int team, float hp) {
        return test_support::MakeUnit(engine, {name, pos, team, hp});
    }
    // A chapter layout for the overlays (summon charge, boss).
    void Layout() {
        // Not part of SetUp, so a test that needs LvlsConfig::inst has to call this first.
        layout = engine.Create("layout");
        layout->AddComponent<LvlsConfig>();
    }
    // One frame; events pushed before it are processed in it.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine.Frame(kDt);
            // Comes after the engine's frame: events pushed by the test are read first and then
            // dropped. The other way round they would be lost before anything saw them.
            input::BeginFrame();
        }
    }
    // Adding 0.5 rounds to the nearest frame; a quotient such as 14.9999 for 0.3 s would otherwise
    // be cut to 14 frames instead of 15.
    void Seconds(float s) { Frames(int(s / kDt + 0.5f)); }
    // Calls the button directly, without a pointer position or a hit test, so it also works on a
    // button of a closed dialog. Tap is the way to check that a button can be reached.
    static void Click(const Ref<GameObject>& r) {
        GameObject* g = r.get();
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->GetComponent<Button>(), nullptr) << g->name();
        g->GetComponent<Button>()->Click();
    }
    // A finger on the button's rectangle, as the autoplay bot presses it:
    // down and up at its centre, then the frame that reads them.
    void Tap(const Ref<GameObject>& r) {
        GameObject* g = r.get();
        ASSERT_NE(g, nullptr);
        auto* rt = g->GetComponent<RectTransform>();
        ASSERT_NE(rt, nullptr) << g->name();
        Vec2 c[4];
        rt->GetCanvasCorners(c);
        // Corners 0 and 2 are opposite, so their mean is the centre. It is in canvas units and has
        // to be converted, because pointer events carry screen pixels.
        const Vec2 px = ui::CanvasToScreen((c[0] + c[2]) * 0.5f, ui::ReferenceOf(rt));
        input::Push({PointerEvent::Down, 8, px});
        input::Push({PointerEvent::Up, 8, px});
        Frames(1);
    }
    // A key pressed for one frame.
    void PressKey(Key k) {
        input::SetKey(k, true);
        Frames(1);
        // The second frame lets the release be seen, so that a later press of the same key counts
        // as a new one.
        input::SetKey(k, false);
        Frames(1);
    }
    // Needs the whole chain of parents to be active, not just the object; an empty reference
    // counts as not shown.
    static bool Shown(const Ref<GameObject>& r) { return r.get() && r->activeInHierarchy(); }
    static std::string TextOf(const Ref<GameObject>& r) {
        auto* t = r.get() ? r->GetComponent<Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    bool Logged(std::string_view s) const {
        for (auto& e : errors)
            if (e.find(s) != std::string::npos) return true;
        return false;
    }
    template <class T>
    bool HeroIn() const {
        // The cast gives null when the hero has no current action, so the answer is then false.
        return dynamic_cast<T*>(hero->curAction.get()) != nullptr;
    }
};

}  // namespace qv::hud_test
