// The hero screens built from their templates, driven frame by frame: the
// bag's rows and headers, the popup's new mark, compose picking and its
// count-up lines, and the talent roll's landing.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/actor/actor.h"
#include "combat/attri/amodifier.h"
#include "combat/attri/combat_modifier_cells.h"
#include "combat/register_combat.h"
#include "persist/bag/strength_sd.h"
#include "persist/equip/compose_sd.h"
#include "persist/equip/equip_wearer.h"
#include "persist/profile_fixture.h"
#include "platform/anim/register_anim.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/render_components.h"
#include "platform/core/screen.h"
#include "platform/physics/physics_components.h"
#include "platform/ui/canvas.h"
#include "platform/ui/drag.h"
#include "platform/ui/event_system.h"
#include "platform/ui/model_view.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/text.h"
#include "progression/bag/equip_wear.h"
#include "progression/bag/hero_power.h"
#include "progression/bag/press_shrink.h"
#include "progression/bag/ui_equip_tip.h"
#include "progression/bag/ui_item_bag.h"
#include "progression/compose/ui_compose.h"
#include "progression/register_progression.h"
#include "progression/talents/inborn_sd.h"
#include "progression/talents/ui_inborn.h"
#include "shell/main.h"
#include "shell/register.h"
#include "shell/text/ctt.h"
#include "shell/text/install_text.h"
#include "support/bare_main.h"
#include "support/shipped_tables.h"

namespace qv::testing {
namespace {

class ScreenTest : public ProfileTest {
  protected:
    // The hero of the run, with this attack and health, nothing worn.
    Actor* HeroWith(float atk, float hp) {
        GameObject* go = engine.Create("hero");
        go->AddComponent<Collider>();
        Actor* hero = go->AddComponent<Actor>();
        hero->Init();
        const std::pair<int, float> start[] = {
            {AAttri::atk, atk}, {AAttri::hpmax, hp}, {AAttri::hp, hp}};
        for (auto [i, v] : start) {
            hero->mBaseAttri.setv(i, v);
            hero->mCurAttri.setv(i, v);
        }
        AAttri::Init(*hero);
        Actor::SetHero(hero);
        return hero;
    }
    void SetUp() override {
        // The code texts the screens and tips look up, as shipped.
        ctt::Load(test_support::ShippedTable("errcode"));
        ProfileTest::SetUp();
        paths::SetResourceDir(QV_RES_DIR);
        RegisterEngineComponents();
        RegisterUiComponents();
        RegisterShellComponents();
        RegisterProgressionComponents();
        InstallLocalizedText();
        main = test_support::StartMainWithoutTables(engine);
        EquipSD::Load(MakeTable({
            {1011, {{"etype", "0"}, {"quality", "1"}, {"am1", "atk_e+20"}, {"sfactor", "2"}}},
            {1012, {{"etype", "0"}, {"quality", "2"}, {"am1", "atk_e+35"}, {"sfactor", "3"}}},
            {3011, {{"etype", "2"}, {"quality", "2"}, {"am1", "atk_e+10"}, {"sfactor", "1"}}},
            {3012, {{"etype", "2"}, {"quality", "3"}, {"am1", "atk_e+12"}, {"sfactor", "1"}}},
        }));
        ComposeSD::read(MakeTable({{1,
                                    {{"eid", "1011"},
                                     {"eidt", "1012"},
                                     {"upt1", "Attack"},
                                     {"upc1", "20>23"},
                                     {"upt2", "Per level"},
                                     {"upc2", "5>3"},
                                     {"upt3", "Quality"},
                                     {"upc3", "up"}}},
                                   {2, {{"eid", "3011"}, {"eidt", "3012"}}}}));
        StrengthSD::Load(MakeTable({{1, {{"coin", "10"}, {"itemnum", "1"}}}}));
        ASSERT_EQ(Load(), 0);
        for (auto& p : Role::bag->bagEquipSlots.native()) p = nullptr;
        for (auto& m : Role::bag->chaiLiao.native()) m = nullptr;
    }
    void Put(int place, int32_t sid) {
        Role::bag->bagEquipSlots[place] = std::make_shared<dbEquip>(sid, 0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02f);
    }
    Engine engine;
    Main* main = nullptr;
};

TEST_F(ScreenTest, BagStartsANewRowPerTypeAndMakesRowsAsNeeded) {
    // The gaps are deliberate: weapons sit in slots 0, 7 and 14 and rings in 100 to 106, yet the
    // page packs them by type.
    for (int i = 0; i < 3; ++i) Put(i * 7, 1011);
    for (int i = 0; i < 7; ++i) Put(100 + i, 3011);
    UIItemBag* bag = UIItemBag::Open();
    ASSERT_NE(bag, nullptr);
    // In this string h and a digit is a type's header, and r is a row of five. Three weapons need
    // one row and seven rings need two.
    EXPECT_EQ(bag->Layout(), "h0rh2rr");
    // Weapons: 3 pieces then 2 blanks; rings: 5 then 2.
    auto shown = [](GameObject* row) {
        // Blank slots stay in the row with their "item" child inactive, so only active ones count
        // as pieces.
        int n = 0;
        for (GameObject* s : row->children()) n += s->Find("item")->activeSelf();
        return n;
    };
    EXPECT_EQ(shown(bag->Row(0)), 3);
    EXPECT_EQ(shown(bag->Row(1)), 5);
    EXPECT_EQ(shown(bag->Row(2)), 2);
    // A full bag of one type: every piece is drawn.
    for (int i = 0; i < Role::BagEquipSlotNum; ++i) Put(i, 3011);
    bag->UpdateBag();
    // At five pieces to a row, 120 rows hold up to 600. They are made on demand, since the first
    // layout needed three.
    EXPECT_EQ(bag->RowCount(), 120);
    EXPECT_EQ(bag->Layout(), "h2" + std::string(120, 'r'));
    // Materials come last, under their header.
    Role::AddItem2bag(901, 4);
    bag->UpdateBag();
    EXPECT_EQ(bag->Layout().back(), 'm');
}

TEST_F(ScreenTest, ClosingThePopupOfANewPieceClearsItsMark) {
    // A reward before the screen exists still lights the bag tab.
    UIItemBag::ListenForNewEquip();
    // The flag is static and may still be set by an earlier test, so it is cleared before the
    // reward that should raise it.
    UIItemBag::HasNewEquip = false;
    Role::Add2bag(3011);
    EXPECT_TRUE(UIItemBag::HasRedPoint());
    UIItemBag* bag = UIItemBag::Open();
    EXPECT_FALSE(UIItemBag::HasNewEquip);  // seen
    ASSERT_TRUE(bag && UIEquipTip::inst);
    // The bag was empty, so the reward went to the first slot.
    auto piece = Role::bag->bagEquipSlots.get(0);
    ASSERT_TRUE(piece && piece->IsNew);
    // The second argument says where the piece is: 1 for the bag, 0 for worn.
    UIEquipTip::inst->showEquip(piece, 1);
    EXPECT_TRUE(UIEquipTip::inst->gameObject()->activeSelf());
    // Hiding is what clears the mark; the piece was still new after the page opened.
    UIEquipTip::inst->Hide();
    EXPECT_FALSE(piece->IsNew);
    // Wearing from the popup.
    UIEquipTip::inst->showEquip(piece, 1);
    UIEquipTip::inst->OnEquip();
    // With both ring slots free, the first one is taken.
    EXPECT_EQ(Role::bag->equipSlots.get(Role::stype_ring1), piece);
    // The strengthen button at the last row answers with the table tip.
    piece->chgLvl(1);
    tips.clear();
    // The piece is worn by now, hence 0 instead of 1.
    UIEquipTip::inst->showEquip(piece, 0);
    UIEquipTip::inst->OnLvlUp();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(piece->level, 1);
}

TEST_F(ScreenTest, WearingShowsOneAttackTextAndOneHealthText) {
    CombatModifierCells reader;
    HeroWearer wearer;
    ScopedSeam<ModifierCellReader> r(&reader);
    ScopedSeam<EquipWearer> w(&wearer);
    HeroWith(100, 100);
    EquipSD::Load(MakeTable({{3013,
                              {{"etype", "2"},
                               {"quality", "2"},
                               {"am1", "atk_e+12"},
                               {"am2", "hp_e+30"},
                               {"sfactor", "1"}}}}));
    ctt::Load(MakeTable({{32, {{"desc", "HP +&"}}}, {34, {{"desc", "ATK +&"}}}}));
    Put(0, 3013);
    UIItemBag* bag = UIItemBag::Open();
    ASSERT_NE(bag, nullptr);
    Frames(1);
    ASSERT_TRUE(Role::equip(Role::bag->bagEquipSlots.get(0)));
    Frames(3);
    auto lines = bag->FlyLines();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"ATK +12", "HP +30"}));
    UIItemBag::Close();
    Actor::SetHero(nullptr);
}

TEST_F(ScreenTest, TheUpgradeArrowFollowsTheHerosPowerNotTheRawNumber) {
    CombatModifierCells reader;
    HeroWearer wearer;
    ScopedSeam<ModifierCellReader> r(&reader);
    ScopedSeam<EquipWearer> w(&wearer);
    Actor* hero = HeroWith(100, 1000);
    EquipSD::Load(MakeTable({
        {3011, {{"etype", "2"}, {"quality", "2"}, {"am1", "atk_e+12"}, {"sfactor", "1"}}},
        {3012, {{"etype", "2"}, {"quality", "2"}, {"am1", "hp_e+30"}, {"sfactor", "1"}}},
        {3013, {{"etype", "2"}, {"quality", "2"}, {"am1", "atk_e+15"}, {"sfactor", "1"}}},
    }));
    // Two attack rings worn; in the bag a health ring of a bigger number and
    // a slightly better attack ring.
    Put(0, 3011), Put(1, 3011);
    ASSERT_TRUE(Role::equip(Role::bag->bagEquipSlots.get(0)));
    ASSERT_TRUE(Role::equip(Role::bag->bagEquipSlots.get(1)));
    Put(0, 3012), Put(1, 3013);
    auto health = Role::bag->bagEquipSlots.get(0), attack = Role::bag->bagEquipSlots.get(1);
    // 124 x 1000 now; 112 x 1030 with the health ring, 127 x 1000 with the other.
    EXPECT_DOUBLE_EQ(HeroPower::Now(), 124000.0);
    EXPECT_DOUBLE_EQ(HeroPower::With(*health), 112.0 * 1030.0);
    EXPECT_FALSE(HeroPower::Raises(*health));
    EXPECT_TRUE(HeroPower::Raises(*attack));
    EXPECT_FALSE(HeroPower::Raises(*Role::bag->equipSlots.get(Role::stype_ring1)));
    UIItemBag* bag = UIItemBag::Open();
    ASSERT_NE(bag, nullptr);
    Frames(2);
    auto arrowOf = [&](const Role::PiecePtr& p) {
        for (int row = 0; row < bag->RowCount(); ++row)
            for (GameObject* s : bag->Row(row)->children())
                if (auto* d = s->GetComponent<Drag>(); d && bag->PieceOf(*d) == p) {
                    GameObject* a = s->Find("item/a");
                    return a && a->activeSelf();
                }
        ADD_FAILURE() << "piece not shown";
        return false;
    };
    EXPECT_FALSE(arrowOf(health));
    EXPECT_TRUE(arrowOf(attack));
    // The hero's attributes are as they were.
    EXPECT_FLOAT_EQ(hero->mCurAttri.getv(AAttri::atk), 124.f);
    EXPECT_FLOAT_EQ(hero->mCurAttri.getv(AAttri::hpmax), 1000.f);
    UIItemBag::Close();
    Actor::SetHero(nullptr);
}

// Where a finger touches a widget: the centre of its rectangle.
Vec2 At(GameObject* g) {
    // Corners 0 and 2 lie opposite each other, so their mean is the centre. It is in canvas units
    // and is converted to screen pixels, which pointer events use. The widget needs a
    // RectTransform.
    auto* rt = g->GetComponent<RectTransform>();
    Vec2 c[4];
    rt->GetCanvasCorners(c);
    return ui::CanvasToScreen((c[0] + c[2]) * 0.5f, ui::ReferenceOf(rt));
}

TEST_F(ScreenTest, PiecesAreWornAndTakenOffByDragAndDrop) {
    // A fixed size gives the literal screen point used below a known place.
    screen::Set(1080, 1920);
    Put(0, 3011), Put(1, 3012), Put(2, 1011);
    auto r1 = Role::bag->bagEquipSlots.get(0), r2 = Role::bag->bagEquipSlots.get(1),
         gun = Role::bag->bagEquipSlots.get(2);
    UIItemBag* bag = UIItemBag::Open();
    ASSERT_NE(bag, nullptr);
    Frames(2);
    EventSystem es;
    // Finds the widget that shows a piece now, looking at the worn slots first and then the bag
    // rows. It is asked again before each drag because wearing or taking off moves the piece to
    // another widget. A piece shown nowhere gives null, which At cannot take.
    auto slotOf = [&](const Role::PiecePtr& p) -> GameObject* {
        for (auto& w : bag->equipSlot)
            if (auto* d = w->GetComponent<Drag>(); d && bag->PieceOf(*d) == p) return w.get();
        for (int r = 0; r < bag->RowCount(); ++r)
            for (GameObject* s : bag->Row(r)->children())
                if (auto* d = s->GetComponent<Drag>(); d && bag->PieceOf(*d) == p) return s;
        return nullptr;
    };
    // A finger holds the piece, then drags it in steps and lets go.
    auto drag = [&](GameObject* from, Vec2 to) {
        const Vec2 a = At(from);
        es.Process({PointerEvent::Down, 0, a});
        // Twenty frames are a hold of 0.4 s before the first move; the taps further down send Down
        // and Up with no frame between.
        Frames(20);
        // Eight equal steps, the last of which (8/8) lies exactly on the target, so the release
        // happens where the finger already is.
        for (int i = 1; i <= 8; ++i)
            es.Process({PointerEvent::Move, 0, a + (to - a) * float(i) / 8.f});
        es.Process({PointerEvent::Up, 0, to});
        Frames(1);
    };
    auto worn = [](int slot) { return Role::bag->equipSlots.get(slot); };
    // WhereEquip answers 1 for a piece in the bag, the same code the popup keeps in its where
    // field.
    auto inBag = [](const Role::PiecePtr& p) { return Role::WhereEquip(p.get()) == 1; };
    GameObject* ring2Slot = bag->equipSlot[Role::stype_ring2].get();
    GameObject* list = bag->content->parent();

    // A gun on a ring slot, and a piece let go over nothing: refused, the
    // piece stays in the bag and nothing floats on.
    drag(slotOf(gun), At(ring2Slot));
    drag(slotOf(gun), Vec2(540, 1900));
    EXPECT_TRUE(inBag(gun));
    EXPECT_EQ(worn(Role::stype_ring1), nullptr);
    EXPECT_EQ(worn(Role::stype_ring2), nullptr);
    // The argument is the pointer id, 0 in all these events.
    EXPECT_EQ(slotOf(gun)->GetComponent<Drag>()->floating(0), nullptr);
    // A ring dropped on the second ring slot is worn exactly there.
    drag(slotOf(r2), At(ring2Slot));
    EXPECT_EQ(worn(Role::stype_ring2), r2);
    EXPECT_EQ(worn(Role::stype_ring1), nullptr);
    // The same lookup now finds r2 in the worn slot, so the page was redrawn and not just the role
    // data.
    EXPECT_EQ(slotOf(r2), ring2Slot);
    // Another ring dropped there takes its place; the first goes back.
    drag(slotOf(r1), At(ring2Slot));
    EXPECT_EQ(worn(Role::stype_ring2), r1);
    EXPECT_TRUE(inBag(r2));
    // A worn piece dropped on the bag list is taken off.
    drag(ring2Slot, At(list));
    EXPECT_EQ(worn(Role::stype_ring2), nullptr);
    EXPECT_TRUE(inBag(r1));
    // A tap on a bag piece still opens its popup.
    es.Process({PointerEvent::Down, 0, At(slotOf(r2))});
    es.Process({PointerEvent::Up, 0, At(slotOf(r2))});
    ASSERT_TRUE(UIEquipTip::inst->gameObject()->activeSelf());
    EXPECT_EQ(UIEquipTip::inst->selected, r2);
    // Opened from a bag slot, so the popup is told 1; the worn piece at the end of the test gives
    // 0.
    EXPECT_EQ(UIEquipTip::inst->where, 1);
    UIEquipTip::inst->Hide();
    // Into a full bag it is refused with the tip and nothing is lost.
    drag(slotOf(r1), At(ring2Slot));
    ASSERT_EQ(worn(Role::stype_ring2), r1);
    // r1 has to be worn before this fill. Only empty slots are filled, so r2 and the gun keep
    // theirs and no place is left for r1 to return to.
    for (int i = 0; i < Role::BagEquipSlotNum; ++i)
        if (!Role::bag->bagEquipSlots.get(i)) Put(i, 1011);
    bag->UpdateBag();
    tips.clear();
    drag(ring2Slot, At(list));
    EXPECT_EQ(worn(Role::stype_ring2), r1);
    EXPECT_EQ(tips.size(), 1u);
    // The count shows that no bag piece was pushed out by the refused drop, and r1 is checked
    // above to be still worn.
    int pieces = 0;
    for (const auto& p : Role::bag->bagEquipSlots.native()) pieces += p != nullptr;
    EXPECT_EQ(pieces, Role::BagEquipSlotNum);
    EXPECT_TRUE(inBag(r2) && inBag(gun));
    // And a tap on a worn one.
    es.Process({PointerEvent::Down, 0, At(ring2Slot)});
    es.Process({PointerEvent::Up, 0, At(ring2Slot)});
    ASSERT_TRUE(UIEquipTip::inst->gameObject()->activeSelf());
    EXPECT_EQ(UIEquipTip::inst->selected, r1);
    EXPECT_EQ(UIEquipTip::inst->where, 0);
    UIItemBag::Close();
}

TEST_F(ScreenTest, TheHeroWindowShowsHimAndHisPetsWhileTheBagShows) {
    UIItemBag* bag = UIItemBag::Open();
    ASSERT_NE(bag, nullptr);
    // The anchor may be absent, so its absence becomes a null view and a readable failure instead
    // of a crash.
    auto* view = bag->heroViewAnchor ? bag->heroViewAnchor->GetComponent<ModelView>() : nullptr;
    ASSERT_NE(view, nullptr) << "the page is opaque: the hero needs his window";
    GameObject* hero = engine.Create("hero");
    hero->setLayer(Main::LayerHero);
    // The weapon gets no layer of its own; the window must find it through its parent.
    GameObject* weapon = engine.Create("w1011", hero);  // worn models are his children
    // A pet is a root object, not a child of the hero, so it is held by its own layer.
    GameObject* pet = engine.Create("4011");
    pet->setLayer(Main::LayerPet);
    GameObject* monster = engine.Create("monster");
    // This layer is neither the hero's nor the pet's, so the object must stay out of the window.
    monster->setLayer(11);
    EXPECT_TRUE(view->Holds(weapon));
    EXPECT_TRUE(view->Holds(pet));
    EXPECT_FALSE(view->Holds(monster));
    // The view pointer is used again after this, so the test relies on Close hiding the page
    // without destroying it.
    UIItemBag::Close();
    EXPECT_FALSE(view->Holds(weapon));
    EXPECT_FALSE(view->Holds(pet));
    UIItemBag::Open();
    EXPECT_TRUE(view->Holds(hero));
    // The two entries are the hero's and the pet's layers. Adding them on each Open without a
    // check would give four here.
    EXPECT_EQ(view->layers.size(), 2u) << "shown twice, listed once";
}

TEST_F(ScreenTest, ComposeLocksOtherRulesAndCountsLinesBothWays) {
    Put(0, 1011), Put(1, 1011), Put(2, 1011), Put(3, 3011);
    UIItemBag* bag = UIItemBag::Open();
    ASSERT_NE(bag, nullptr);
    UICompose::Show(bag->gameObject());
    UICompose* c = UICompose::inst;
    ASSERT_NE(c, nullptr);
    // Entries follow the bag order: 0 to 2 are the weapons and 3 is the ring.
    ASSERT_EQ(c->all.size(), 4u);
    // Three of a kind marked; the ring alone not.
    EXPECT_TRUE(c->all[0].im->Find("item/three")->activeSelf());
    EXPECT_FALSE(c->all[3].im->Find("item/three")->activeSelf());
    c->Select(0);
    // The first pick fixes the rule. The ring belongs to the other rule, so it is locked until the
    // pick is taken back.
    EXPECT_TRUE(c->all[3].im->Find("lock")->activeSelf());
    c->Select(3);  // another rule: nothing
    // Three source places, with -1 for an empty one.
    EXPECT_EQ(c->selected, (std::vector<int>{0, -1, -1}));
    c->Unselect(0);
    EXPECT_FALSE(c->all[3].im->Find("lock")->activeSelf());
    // An empty source slot: tip 12, nothing changes.
    c->Select(0);
    tips.clear();
    // Only one of the three places is filled at this point.
    c->OnCompose();
    EXPECT_EQ(tips.size(), 1u);
    EXPECT_EQ(Role::bag->bagEquipSlots.get(0)->sdId, 1011);
    c->Select(1);
    c->Select(2);
    c->OnCompose();
    // The result takes the first slot, which its own sources have just left.
    EXPECT_EQ(Role::bag->bagEquipSlots.get(0)->sdId, 1012);
    GameObject* lines = c->lines.get();
    ASSERT_NE(lines, nullptr);
    // The first two children are the templates that lines are copied from, so line k is child 2 +
    // k.
    auto line = [&](int k) { return lines->children()[size_t(2 + k)]; };
    ASSERT_EQ(lines->children().size(), 5u);  // two templates + three lines
    auto right = [&](int k) { return line(k)->Find("item/c/r")->GetComponent<Text>()->text; };
    Frames(60);  // 1.2 s: both count-ups are done
    EXPECT_EQ(right(0), "23");
    EXPECT_EQ(right(1), "3");  // counts down too
    // The cell "up" has no pair to count between, so only its being shown is checked.
    EXPECT_TRUE(line(2)->activeSelf());
    // Leaving the result destroys the lines and their timers with them.
    c->RemoveLines();
    // Only the templates are left, and at once, without a frame in between.
    EXPECT_EQ(lines->children().size(), 2u);
    // These frames run after the lines are gone, so a timer that still pointed at one would act
    // here.
    Frames(5);
}

TEST_F(ScreenTest, TalentRollLandsOnTheOnlyCandidateAndHidingCancels) {
    // Only kind 3 exists, with two levels open from account level 1, so the roll has a single
    // candidate.
    SdTable t;
    for (int l = 1; l <= 2; ++l) {
        SdRecord r;
        r.Set("type", "3");
        r.Set("lvl", std::to_string(l));
        r.Set("openlvl", "1");
        t.Set(l, std::move(r));
    }
    InbornSD::read(t);
    Role::ssd_pd::mAccountLvl = 2;
    Role::ssd->SetInbornRollCount(0);
    Role::ssd->SetCurCoin(5000);
    for (int i = 0; i < 9; ++i) Role::ssd->mInbornLvls[i] = 0;
    UIInborn* u = UIInborn::Open();
    ASSERT_NE(u, nullptr);
    // A constant source makes the pick repeatable.
    rnd::SetSource([] { return 0.5f; });
    u->OnRoll();
    // One candidate: it lands at once, without hops.
    EXPECT_EQ(u->randomC, 0);
    // Kinds count from 1 and the stored levels from 0, so kind 3 is index 2, and so is the lit
    // cell.
    EXPECT_EQ(Role::ssd->mInbornLvls.get(2), 1u);
    EXPECT_EQ(u->lightOn, 2);
    // The first roll costs 300 even though the account is at level 2.
    EXPECT_EQ(Role::ssd->mCurCoin, 5000 - 300);
    // A roll with several candidates, hidden before it lands: nothing spent.
    InbornSD::read([] {
        // Nine kinds with one level each, so the roll has something to hop between.
        SdTable t2;
        int key = 1;
        for (int k = 1; k <= 9; ++k) {
            SdRecord r;
            r.Set("type", std::to_string(k));
            r.Set("lvl", "1");
            t2.Set(key++, std::move(r));
        }
        return t2;
    }());
    // Kind 3 goes back to level 0 to be a candidate again. The roll count stays at 1, and account
    // level 2 leaves one more roll.
    Role::ssd->mInbornLvls[2] = 0;
    Role::ssd_pd::mAccountLvl = 2;
    Frames(2);
    // The first roll has to be finished before another is started.
    ASSERT_TRUE(u->anicmpt);
    u->OnRoll();
    EXPECT_FALSE(u->anicmpt);
    Frames(5);
    // 0.1 s into the roll the page is hidden. The 100 frames that follow are 2 s, time for a timer
    // that survived to land and charge.
    u->gameObject()->SetActive(false);
    Frames(100);
    EXPECT_EQ(Role::ssd->mInbornRollCount, 1);
    EXPECT_EQ(Role::ssd->mCurCoin, 4700);
    // The flag must come back to true, or the page would look busy for good when shown again.
    EXPECT_TRUE(u->anicmpt);
    // The source is shared by the whole program, so the constant must not stay for later tests.
    rnd::SetSource(nullptr);
}

}  // namespace
}  // namespace qv::testing

namespace qv::testing {
namespace {

TEST(PressShrinkTest, ShrinksToItsFloorWhilePressedAndSnapsBack) {
    Engine engine;
    GameObject* slot = engine.Create("slot");
    auto* ps = slot->AddComponent<PressShrink>();
    ps->OnPointerDown(PointerData{});
    // One short frame lands strictly between full size and the floor, which shows that the shrink
    // is gradual.
    engine.Frame(0.01f);
    const float mid = slot->transform().localScale().x;
    EXPECT_LT(mid, 1.f);
    EXPECT_GT(mid, 0.85f);
    // Another 0.2 s is more than the shrink needs, so an exact 0.85 shows that it stops at the
    // floor.
    for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(slot->transform().localScale().x, 0.85f);
    ps->OnPointerUp(PointerData{});
    // No frame runs after the release, so OnPointerUp itself restores the scale.
    EXPECT_FLOAT_EQ(slot->transform().localScale().x, 1.f);
}

}  // namespace
}  // namespace qv::testing
