// The battle's walking hint as wired for the game: the hero walking 3 units
// swaps the guide tip for the attack tip and drops the sliding hand; leaving
// the walk then hides the hint and its overlay; the hero's death hides it too;
// any step of his once the run's first level is entered marks the run as
// walked (the hint is not raised again).
#include <gtest/gtest.h>

#include "app/wire_audio.h"
#include "battle/hud/battle_view.h"
#include "battle/hud/register_hud.h"
#include "battle/run/battle_run.h"
#include "combat/actions/act_auto_atk.h"
#include "combat/actions/act_walk.h"
#include "combat/actor_fixture.h"
#include "combat/damage/combat_run.h"
#include "platform/core/component_registry.h"
#include "platform/core/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/text.h"
#include "shell/register.h"
#include "shell/sound_out.h"
#include "shell/tables/csv_reader.h"
#include "shell/text/ctt.h"
#include "shell/text/language.h"
#include "ui/guide/guide_progress.h"
#include "ui/guide/guide_ui.h"
#include "ui/guide/register_guide.h"
#include "ui/guide/ui_guide.h"
#include "ui/settings/profile_erase.h"

namespace qv {
namespace {

using combat_test::World;

class WalkingHint : public ::testing::Test {
  protected:
    void SetUp() override {
        oldRoots_ = Resources::Get().Roots();
        Resources::Get().SetRoots({std::string(QV_SOURCE_DIR) + "/Assets/Game/Resources/"});
        RegisterShellComponents();
        RegisterUiComponents();
        RegisterGuideComponents();
        ctt::Load(CSVReader::ExplainString("id,desc\nint,string\nc\n36,Let go to attack\n"));
        w.Camera();
        GameObject* canvas = w.engine.Create("Canvas");
        canvas->AddComponent<RectTransform>();
        overlay = w.engine.Instantiate("UI/UIGuide", canvas);
        ASSERT_NE(overlay, nullptr);
        view = w.engine.Create("BattleView", canvas)->AddComponent<BattleView>();
        hint = w.engine.Create("Guide", view->gameObject());
        hint->SetActive(false);
        hint->AddComponent<RectTransform>()->sizeDelta = Vec2(600, 160);
        auto* mark = hint->AddComponent<GuideUI>();
        mark->tip = "Drag to walk";
        mark->taptype = 1;
        view->ForGuideBattle = Ref<GameObject>(hint);
        WireAudio();
        hero = w.Unit("hero", Vec3(0), Actor::team_hero);
        Actor::SetHero(hero);
        World::Base(hero, AAttri::mspeed, 5);
        hero->EnterAction<ActAutoAtk>();
    }
    void TearDown() override {
        Actor::SetHero(nullptr);
        ctt::table = SdTable();
        Resources::Get().SetRoots(oldRoots_);
    }
    std::string Tip() { return overlay->Find("view/tipPanel/tip")->GetComponent<Text>()->text; }
    bool Sliding() { return overlay->Find("view/mask/slide")->activeInHierarchy(); }

    // What WireAudio provides is withdrawn when the test ends.
    ScopedSeam<BattleGuide> guideWired{nullptr};
    ScopedSeam<SoundOut> soundWired{nullptr};
    ScopedSeam<GuideProgress> progressWired{nullptr};
    ScopedSeam<ProfileErase> eraseWired{nullptr};
    World w;
    GameObject* overlay = nullptr;
    BattleView* view = nullptr;
    GameObject* hint = nullptr;
    Actor* hero = nullptr;
    std::vector<std::string> oldRoots_;
};

TEST_F(WalkingHint, WalkingThreeUnitsThenStoppingHidesIt) {
    hint->SetActive(true);  // the level was entered
    ASSERT_TRUE(UIGuide::Visible());
    EXPECT_TRUE(Sliding());
    auto* walk = hero->EnterAction<ActWalk>();
    walk->mdir = Vec3(1, 0, 0);
    w.Seconds(0.4f);  // 2 units
    EXPECT_EQ(Tip(), "Drag to walk");
    EXPECT_TRUE(Sliding());
    w.Seconds(0.4f);  // past 3
    EXPECT_EQ(Tip(), "Let go to attack");
    EXPECT_FALSE(Sliding());
    EXPECT_TRUE(hint->activeSelf());  // still up while he walks
    hero->EnterAction<ActAutoAtk>();
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(UIGuide::Visible());

    // The walking step is done for the run: in the next room the hint goes
    // the first time he stops, however short the walk.
    hint->SetActive(true);
    walk = hero->EnterAction<ActWalk>();
    walk->mdir = Vec3(0, 0, 1);
    w.Seconds(0.2f);
    EXPECT_TRUE(hint->activeSelf());
    hero->EnterAction<ActAutoAtk>();
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(WalkingHint, AnyStepOfTheHeroKeepsTheHintDownForTheRun) {
    // Entering a level raises the hint only while this is unset. Walking
    // into the first level does not count.
    BattleRunState& run = BattleRun::StateForTests();
    run.heroWalked = false;
    run.levelEntered = false;
    hero->EnterAction<ActWalk>()->mdir = Vec3(0, 0, -1);
    w.Frames(2);
    EXPECT_FALSE(BattleRun::heroWalked) << "on his way into the first level";
    hero->EnterAction<ActAutoAtk>();
    run.levelEntered = true;
    Actor* other = w.Unit("m", Vec3(5, 0, 0), Actor::team_monster);
    World::Base(other, AAttri::mspeed, 5);
    other->EnterAction<ActWalk>()->mdir = Vec3(1, 0, 0);
    w.Seconds(0.2f);
    EXPECT_FALSE(BattleRun::heroWalked) << "a monster's walk is not his";
    hero->EnterAction<ActWalk>()->mdir = Vec3(0, 0, 1);
    w.Frames(2);  // a step far short of the guide's three units
    EXPECT_TRUE(BattleRun::heroWalked);
    run.heroWalked = run.levelEntered = false;
}

TEST_F(WalkingHint, TheHerosDeathHidesIt) {
    hint->SetActive(true);
    hero->mCurAttri.setv(AAttri::hp, 0);
    hero->EnterAction<ActDeath>();
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(UIGuide::Visible());
}

TEST_F(WalkingHint, TheShippedHintShowsOneHandAndDimsNothing) {
    // The battle screen as shipped: its walking hint raises the overlay with
    // the sliding hand only (the mark draws none of its own) and leaves the
    // field undimmed, since the fight goes on under it.
    RegisterHudComponents();
    ComponentRegistry::Get().Add<Language>();
    GameObject* shipped = w.engine.Instantiate("UI/BattleView", view->gameObject()->parent());
    ASSERT_NE(shipped, nullptr);
    GameObject* mark = shipped->Find("Guide");
    ASSERT_NE(mark, nullptr);
    shipped->SetActive(true);
    mark->SetActive(true);
    ASSERT_TRUE(UIGuide::Visible());
    int hands = 0;
    std::vector<Image*> images;
    for (GameObject* root : {overlay, mark}) root->GetComponentsInChildren(images);
    for (Image* i : images)
        if (i->gameObject()->activeInHierarchy() && i->sprite.rfind("UI/guide/hand", 0) == 0)
            ++hands;
    EXPECT_EQ(hands, 1);
    for (const char* panel : {"l", "r", "u", "d"})
        EXPECT_FALSE(overlay->Find(std::string("view/mask/") + panel)->activeInHierarchy())
            << panel;
    EXPECT_TRUE(Sliding());

    // A guide mark that dims (the default) still darkens around its hole.
    mark->SetActive(false);
    hint->GetComponent<GuideUI>()->step = 2;
    hint->SetActive(true);
    EXPECT_TRUE(overlay->Find("view/mask/l")->activeInHierarchy());
}

}  // namespace
}  // namespace qv
