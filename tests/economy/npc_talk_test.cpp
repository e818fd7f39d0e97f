// NPC talks on cleared levels: trades by price type with enough or too
// little money, the altar's hit-point price, skills rolled and not taken
// going back to the perk library, offers not for sale, an empty library,
// one talk at a time, and the NPC table's checks.
#include <gtest/gtest.h>

#include <set>

#include "battle/hud/joystick.h"
#include "battle/level/npc.h"
#include "battle/level/npc_talks.h"
#include "battle/perks/ui_skill_sel.h"
#include "battle/run/battle_time.h"
#include "economy/npc/npc_sd.h"
#include "economy/npc/npc_trade.h"
#include "economy/npc/register_npc.h"
#include "economy/npc/ui_npc_talk.h"
#include "persist/bag/item_sd.h"
#include "platform/anim/animation.h"
#include "platform/anim/register_anim.h"
#include "platform/ui/image.h"
#include "shell/tables/table_check.h"
#include "shell/tables/table_error.h"
#include "skills/skill_tables.h"
#include "support/analytics_recorder.h"
#include "support/error_log.h"
#include "support/fake_ads.h"
#include "support/menu_world.h"
#include "support/shipped_tables.h"
#include "support/unit_builder.h"
#include "ui/touch/register_touch.h"

namespace qv {
namespace {

using test_support::MakeTable;

// Three header lines come before the data: column names, column types and a line of free text
// (just x here). The rows added in the tests therefore need nine cells in this order, such as type
// 2, num 5, drop_n dr_1, s1 0 for the peddler.
const char* kNpcHead =
    "id,talktitle,talk,talkdist,type,num,drop_n,s1,respath\n"
    "int,string,string,float,int,int,string,skill,res\nx\n";

// Fixture with small hand-made tables, a hero and a single talk screen. The drop weights leave one
// possible piece or material for each trading NPC, so the rolled trades are known in advance. The
// skills at the altar and the hermit are really rolled, so tests read which one came up.
class NpcTalk : public test_support::MenuWorld {
  protected:
    // The order matters: skills are loaded before the NPC table that names them and before the
    // library built from them, and the hero stands before any talk can open.
    void SetUp() override {
        MenuWorld::SetUp();
        RegisterNpcComponents();
        RegisterTouchComponents();
        RegisterAnimComponents();
        ctt::Load(
            CSVReader::ExplainString("id,desc\nint,string\ncode texts\n0,No coins\n"
                                     "13,No diamonds\n33,HP &\n80,Bag full\n81,No HP\n"));
        // dr_2 (the trader's) weighs only 1011; dr_1 (the peddler's) only 901.
        EquipSD::Load(MakeTable({
            {1011,
             {{"name", "Bow"},
              {"etype", "0"},
              {"quality", "1"},
              {"dr_2", "5"},
              {"pt", "1"},
              {"price", "50"}}},
            {2011,
             {{"name", "Coat"}, {"etype", "1"}, {"quality", "1"}, {"pt", "0"}, {"price", "300"}}},
            {3011,
             {{"name", "Ring"}, {"etype", "2"}, {"quality", "1"}, {"pt", "2"}, {"price", "10"}}},
            {4011,
             {{"name", "Pet"}, {"etype", "3"}, {"quality", "1"}, {"pt", "x"}, {"price", "10"}}},
            {1021,
             {{"name", "Free"}, {"etype", "0"}, {"quality", "1"}, {"pt", "0"}, {"price", "-5"}}},
        }));
        // 901 is the one row with a dr_1 weight, so it is what the peddler sells. 902 is priced in
        // diamonds (pt 1). 902 to 906 together take every material place in
        // AFullBagChargesNothing, so removing one of them breaks that test.
        ItemSD::Load(MakeTable({
            {901, {{"name", "Iron"}, {"dr_1", "1"}, {"pt", "0"}, {"price", "120"}}},
            {902, {{"name", "Hide"}, {"pt", "1"}, {"price", "10"}}},
            {903, {{"pt", "0"}, {"price", "1"}}},
            {904, {{"pt", "0"}, {"price", "1"}}},
            {905, {{"pt", "0"}, {"price", "1"}}},
            {906, {{"pt", "0"}, {"price", "1"}}},
        }));
        // pollmax is the count the tests expect in the full library: 2 for 3001 and 1 for 3002,
        // three in all. 3009 is the spring's fixed skill and is counted apart from those.
        SkillSD::read(MakeTable({
            {3001, {{"name", "Front"}, {"pollmax", "2"}, {"am1", "arrow_cf+1"}, {"icon", "a"}}},
            {3002, {{"name", "Back"}, {"pollmax", "1"}, {"am1", "arrow_cb+1"}, {"icon", "b"}}},
            {3009, {{"name", "Spring"}, {"spos", "1"}, {"pollmax", "1"}, {"am1", "arrow_cs+1"}}},
        }));
        // After the skills, as the game loads them: a fixed skill must exist.
        NpcSD::Read(CSVReader::ExplainString(std::string(kNpcHead) +
                                             "1,Hermit,Pick one,2.5,0,0,dr_1,0,npc/hermit\n"
                                             "2,Trader,Buy now,2.5,1,0,dr_2,0,npc/trader\n"
                                             "3,Peddler,Five a bundle,2.5,2,5,dr_1,0,npc/peddler\n"
                                             "4,Altar,Pay in blood,2,3,80,dr_1,0,npc/altar\n"
                                             "5,Spring,Drink,2,0,0,dr_1,3009,npc/spring\n"));
        // Refills the shared library from the skills just read, so each test starts at the full
        // counts whatever an earlier one took.
        UISkillSel::ResetSkillLib();
        test_support::UnitSpec s{"hero", Vec3(0), Actor::team_hero, 100};
        s.kinematic = true;  // a body for its size, moved only when told
        hero = test_support::MakeUnit(engine, s);
        Actor::SetHero(hero);
        ui = engine.Instantiate(UINpcTalk::kTemplate, canvas)->GetComponent<UINpcTalk>();
        ASSERT_NE(ui, nullptr);
        // Records every tip code in the order it is raised, so a test can check both which tip
        // came and that no other did.
        codes = UIErrorTip::shownCode.Scoped([this](int c) { shown.push_back(c); });
    }
    // The listener is dropped first: it writes to shown, which is declared after codes and so is
    // destroyed before it. The screen is then hidden while the hero and the library it works with
    // still exist. The rest is static state that would otherwise reach the next test.
    void TearDown() override {
        codes = {};
        // An ASSERT failing in SetUp does not stop TearDown from running, so the screen may be
        // null here.
        if (ui) ui->gameObject()->SetActive(false);
        Actor::SetHero(nullptr);
        Actor::ClearTeams();
        UISkillSel::SkillLib.clear();
        NpcSD::alls.clear();
        // NpcSD::Read fills both NpcSD::alls and this table, so both have to be emptied.
        Npc::table = SdTable();
        MenuWorld::TearDown();
    }
    // The id must be a row of the NPC table read last, because the result of Find is dereferenced
    // without a check.
    Npc* MakeNpc(int id) {
        Npc* n = engine.Create("npc" + std::to_string(id))->AddComponent<Npc>();
        n->Init(id, *Npc::table.Find(id));
        return n;
    }
    // Makes a new NPC on each call but returns the fixture's one screen. A talk still open would
    // keep its first NPC, so a test closes it before opening another.
    UINpcTalk* Open(int id) {
        UINpcTalk::Show(*MakeNpc(id));
        return ui;
    }
    GameObject* Part(const char* path) { return ui->gameObject()->Find(path); }
    // A wrong path or an object without a Text gives an empty string, so the comparison fails with
    // a readable message instead of a crash.
    std::string TextOf(const char* path) {
        GameObject* g = Part(path);
        auto* t = g ? g->GetComponent<Text>() : nullptr;
        return t ? t->text : "";
    }
    // The library's count of each perk row, 0 for one out of the library.
    int Count(int sid) const {
        for (auto& e : UISkillSel::SkillLib)
            if (e->sd->sid == sid) return e->pollCount;
        return 0;
    }
    float Hp() const { return hero->mCurAttri.getv(AAttri::hp); }
    int Picked() const { return int(SkillSD::picked(*hero).size()); }
    // Counts filled slots, since the bag's length includes the empty ones.
    static int Pieces() {
        int n = 0;
        for (int i = 0; i < Role::bag->bagEquipSlots.Length(); ++i)
            if (Role::bag->bagEquipSlots.get(i)) ++n;
        return n;
    }

    test_support::FakeAds ads;
    test_support::AnalyticsRecorder analytics;
    Actor* hero = nullptr;
    UINpcTalk* ui = nullptr;
    Connection codes;
    std::vector<int> shown;
};

// Runs Offer and Buy without the screen. Most prices are tried with exactly enough and with one
// too little: five of 901 at 120 cost 600, so 600 coins buy and 599 do not. A refusal must leave
// both currencies as they were.
TEST_F(NpcTalk, TradesChargeTheirPriceInTheirCurrencyOrRefuse) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    struct Case {
        int type, id, coins, diamonds;
        NpcTrade::Result result;
        int coinsAfter, diamondsAfter;
    };
    using R = NpcTrade::Result;
    const Case cases[] = {
        // equipment for diamonds, for coins; materials are bought five at a time
        {1, 1011, 0, 50, R::bought, 0, 0},
        {1, 1011, 1000, 49, R::shortDiamonds, 1000, 49},
        {1, 2011, 300, 0, R::bought, 0, 0},
        {1, 2011, 299, 999, R::shortCoins, 299, 999},
        {2, 901, 600, 0, R::bought, 0, 0},
        {2, 901, 599, 0, R::shortCoins, 599, 0},
        {2, 902, 0, 50, R::bought, 0, 0},
        {2, 902, 0, 49, R::shortDiamonds, 0, 49},
        // a price type that is neither, one that does not parse, a negative price
        {1, 3011, 1000, 1000, R::notForSale, 1000, 1000},
        {1, 4011, 1000, 1000, R::notForSale, 1000, 1000},
        {1, 1021, 1000, 1000, R::notForSale, 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " with " + std::to_string(c.coins) + " coins, " +
                     std::to_string(c.diamonds) + " diamonds");
        // A new bag for each case, so the count below starts at zero and holds just this purchase.
        Role::StateForTests().bag = std::make_unique<Role::baggage_pd>();
        ssd().SetCurCoin(c.coins);
        ssd().SetDiamond(c.diamonds);
        analytics.events.clear();
        // Five is passed for equipment too, but there it changes neither price nor amount: 1011
        // costs 50 diamonds, not 250, and one piece arrives.
        auto o = NpcTrade::Offer(c.type, c.id, 5);
        ASSERT_TRUE(o);
        EXPECT_EQ(NpcTrade::Buy(*o), c.result);
        EXPECT_EQ(ssd().mCurCoin, c.coinsAfter);
        EXPECT_EQ(ssd().mDiamond, c.diamondsAfter);
        const bool bought = c.result == R::bought;
        const int got = c.type == 1 ? Pieces() : Role::GetMatNum(c.id);
        EXPECT_EQ(got, bought ? (c.type == 1 ? 1 : 5) : 0);
        // A purchase is reported once and a refusal not at all, so the sales figures match what
        // was paid.
        EXPECT_EQ(analytics.Named("LevelShop").size(), bought ? 1u : 0u);
    }
    // The row priced -5 is also reported by its id, besides being refused in the loop.
    EXPECT_TRUE(logged.Has("row 1021 has no usable price"));
}

// Follows one bundle through the screen: the offer sets the slot's texts, and the press pays,
// fills the bag, reports the sale and closes the talk.
TEST_F(NpcTalk, ATradeSlotShowsTheWholePriceAndAPressPaysIt) {
    ssd().SetCurCoin(1000);
    Open(3);
    ASSERT_TRUE(UINpcTalk::IsOpen());
    EXPECT_TRUE(Part("Panel/trade")->activeSelf());
    EXPECT_FALSE(Part("Panel/skill")->activeSelf());
    ASSERT_EQ(ui->offers().size(), 2u);
    // 120 a piece, five a bundle: the slot asks 600 and a press takes 600.
    EXPECT_EQ(TextOf("Panel/trade/slot1/price/num"), "X600");
    EXPECT_EQ(TextOf("Panel/trade/slot1/n"), "Iron");
    EXPECT_EQ(TextOf("Panel/trade/slot1/t"), "X5");
    Click(Part("Panel/trade/slot1"));
    EXPECT_EQ(ssd().mCurCoin, 400);
    EXPECT_EQ(Role::GetMatNum(901), 5);
    EXPECT_FALSE(UINpcTalk::IsOpen());
    EXPECT_EQ(analytics.Named("LevelShop"),
              std::vector<std::string>{"LevelShop itemkey=901 cost=600"});
    // Short of coins: the tip, nothing taken, the talk stays.
    ssd().SetCurCoin(10);
    Open(3);
    Click(Part("Panel/trade/slot2"));
    // The list holds this one code for the whole test, which also shows that the successful
    // purchase before it raised no tip. Code 0 is the "No coins" text.
    EXPECT_EQ(shown, std::vector<int>{0});
    EXPECT_EQ(ssd().mCurCoin, 10);
    EXPECT_TRUE(UINpcTalk::IsOpen());
}

// With dr_2 weighing only 1011, whose pt is 1 and price 50, the slot must show the diamond sprite
// and X50. Opening and closing are each reported once, even though nothing is bought.
TEST_F(NpcTalk, TheTraderOpensAndClosesItsShopWithTheDiamondLabel) {
    Open(2);
    EXPECT_EQ(ui->GetComponent<Animation>()->currentClip(), "show");
    EXPECT_EQ(TextOf("Panel/titleBG/title"), "Trader");
    EXPECT_EQ(Part("Panel/titleBG")->GetComponent<Image>()->sprite, ui->TradeTitleBlackground);
    EXPECT_EQ(Part("Panel/trade/slot1/price/label")->GetComponent<Image>()->sprite,
              ui->DiamondSprite);
    EXPECT_EQ(TextOf("Panel/trade/slot1/price/num"), "X50");
    Click(Part("Panel/back"));
    EXPECT_FALSE(UINpcTalk::IsOpen());
    EXPECT_EQ(analytics.Named("Shop_emerge"),
              (std::vector<std::string>{"Shop_emerge emerge=1", "Shop_emerge close=1"}));
    EXPECT_EQ(Pieces(), 0);
}

TEST_F(NpcTalk, AnOfferNotForSaleShowsNoPriceAndGrantsAndReportsNothing) {
    // Both tables are replaced: the trader now draws from dr_3, which only the ring carries, and
    // the ring's pt of 2 is neither coins nor diamonds.
    NpcSD::Read(CSVReader::ExplainString(std::string(kNpcHead) +
                                         "2,Trader,Buy now,2.5,1,0,dr_3,0,npc/trader\n"));
    EquipSD::Load(
        MakeTable({{3011, {{"name", "Ring"}, {"dr_3", "1"}, {"pt", "2"}, {"price", "10"}}}}));
    // Plenty of both currencies, so a refusal can't come from being short of money.
    ssd().SetDiamond(1000);
    ssd().SetCurCoin(1000);
    Open(2);
    // An offer that can't be sold still takes its slot. Only the price is hidden, and pressing the
    // slot leaves the talk open.
    ASSERT_EQ(ui->offers().size(), 2u);
    EXPECT_FALSE(Part("Panel/trade/slot1/price")->activeSelf());
    Click(Part("Panel/trade/slot1"));
    EXPECT_TRUE(UINpcTalk::IsOpen());
    EXPECT_EQ(ssd().mDiamond, 1000);
    EXPECT_EQ(ssd().mCurCoin, 1000);
    EXPECT_EQ(Pieces(), 0);
    EXPECT_TRUE(analytics.Named("LevelShop").empty());
}

TEST_F(NpcTalk, AFullBagChargesNothing) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    // Five different materials fill the bag, so a sixth kind finds no place. The 1000 coins would
    // cover the price of 600, which leaves the full bag as the one reason to refuse.
    for (int m : {902, 903, 904, 905, 906}) ASSERT_TRUE(Role::AddItem2bag(m, 1));
    ssd().SetCurCoin(1000);
    auto o = NpcTrade::Offer(NpcSD::type_mat, 901, 5);
    ASSERT_TRUE(o);
    EXPECT_EQ(NpcTrade::Buy(*o), NpcTrade::Result::bagFull);
    EXPECT_EQ(ssd().mCurCoin, 1000);
    EXPECT_TRUE(analytics.Named("LevelShop").empty());
    EXPECT_TRUE(logged.Has("bag full: material 901 has no place"));
}

TEST_F(NpcTalk, SkillsNotTakenGoBackToTheLibrary) {
    // Both rolled, then the talk is left: every count as before.
    Open(1);
    EXPECT_TRUE(Part("Panel/skill")->activeSelf());
    EXPECT_FALSE(Part("Panel/ad1")->activeSelf());
    Click(Part("Panel/back"));
    EXPECT_EQ(Count(3001), 2);
    EXPECT_EQ(Count(3002), 1);
    // One taken: only that one leaves (once); the other is back.
    Open(1);
    // Read before the press, because the roll decides which skill is on this side and taking it
    // closes the talk.
    const int taken = ui->skills().side(0).sd->sid;
    Click(Part("Panel/skill/s1/s1"));
    EXPECT_FALSE(UINpcTalk::IsOpen());
    EXPECT_EQ(Picked(), 1);
    EXPECT_EQ(Count(3001) + Count(3002), 2);
    // 3001 goes from 2 to 1 when taken. 3002 goes from 1 to 0, which Count also gives for a perk
    // that has left the library.
    EXPECT_EQ(taken == 3001 ? Count(3001) : Count(3002), taken == 3001 ? 1 : 0);
    EXPECT_EQ(analytics.Named("LevelNPC"),
              std::vector<std::string>{"LevelNPC npc_id=1 skillkey=" + std::to_string(taken)});
    // The spring's fixed first skill is not the library's: taking the
    // rolled second gives nothing extra back.
    const int before = Count(3001) + Count(3002);
    Open(5);
    EXPECT_EQ(ui->skills().side(0).sd->sid, 3009);
    // No library entry stands behind a fixed skill, so there is nothing to give back when the
    // other side is chosen.
    EXPECT_EQ(ui->skills().side(0).rolled, nullptr);
    Click(Part("Panel/skill/s2/s2"));
    EXPECT_EQ(Count(3001) + Count(3002), before - 1);
}

TEST_F(NpcTalk, AnEmptyLibraryOffersNothing) {
    UISkillSel::SkillLib.clear();
    Open(1);
    EXPECT_FALSE(Part("Panel/skill/s1")->activeSelf());
    EXPECT_FALSE(Part("Panel/skill/s2")->activeSelf());
    // Called directly because the buttons are hidden: TakeSkill itself has to ignore a side
    // without a skill, and the talk stays open.
    ui->TakeSkill(0, false);
    ui->TakeSkill(1, false);
    EXPECT_EQ(Picked(), 0);
    EXPECT_TRUE(UINpcTalk::IsOpen());
    Click(Part("Panel/back"));
    // A fixed skill is still offered beside the empty side.
    Open(5);
    EXPECT_TRUE(Part("Panel/skill/s1")->activeSelf());
    EXPECT_FALSE(Part("Panel/skill/s2")->activeSelf());
    Click(Part("Panel/skill/s1/s1"));
    EXPECT_EQ(Picked(), 1);
    EXPECT_TRUE(UISkillSel::SkillLib.empty());
}

// The price is num, 80, and must leave at least one hit point: 80 - 80 = 0 is refused, 81 - 80 = 1
// is accepted.
TEST_F(NpcTalk, TheAltarsHitPointPriceNeverLeavesTheHeroDead) {
    // 80 hit points of 80: refused, nothing taken, nothing paid.
    test_support::SetBoth(hero, AAttri::hp, 80);
    Open(4);
    EXPECT_EQ(TextOf("Panel/skill/s1/hp"), "HP -80");
    Click(Part("Panel/skill/s1/s1"));
    EXPECT_EQ(shown, std::vector<int>{UINpcTalk::kHitPointsShort});
    EXPECT_EQ(Hp(), 80);
    EXPECT_EQ(Picked(), 0);
    EXPECT_TRUE(UINpcTalk::IsOpen());
    // After an ad it costs nothing.
    ads.chkResult = [] { return 0; };
    Click(Part("Panel/ad2"));
    EXPECT_FALSE(UINpcTalk::IsOpen());
    EXPECT_EQ(Hp(), 80);
    EXPECT_EQ(Picked(), 1);
    // With 81 he pays and keeps 1.
    test_support::SetBoth(hero, AAttri::hp, 81);
    Open(4);
    Click(Part("Panel/skill/s2/s2"));
    EXPECT_EQ(Hp(), 1);
    EXPECT_EQ(Picked(), 2);
}

TEST_F(NpcTalk, OneNpcTalksAtATimeAndTheTalkGoesWithItsNpc) {
    Npc* first = MakeNpc(1);
    UINpcTalk::Show(*first);
    // The second call is ignored while the hermit talks. Had the peddler taken over, the trade
    // panel would show instead of the skill panel.
    UINpcTalk::Show(*MakeNpc(3));
    EXPECT_EQ(ui->talking(), first);
    EXPECT_TRUE(Part("Panel/skill")->activeSelf());
    EXPECT_FALSE(JoyStickPlayerMove::Enable);
    // The talking NPC is removed with no button pressed. After a few frames the screen must have
    // closed, given the joystick back and returned both rolled skills to the library, just as
    // leaving by the back button does.
    Npc::ClearAllNpc();
    engine.Destroy(first->gameObject());
    Run(0.1f);
    EXPECT_FALSE(UINpcTalk::IsOpen());
    EXPECT_TRUE(JoyStickPlayerMove::Enable);
    EXPECT_EQ(Count(3001), 2);
    EXPECT_EQ(Count(3002), 1);
}

TEST_F(NpcTalk, AnNpcWaitsForThePerkChoiceThenSpeaksOnce) {
    // Passes the talk an NPC asks for to the real screen. It is declared before the seam that
    // points to it, so the seam is undone first at the end of the test.
    struct ToTheScreen : NpcTalks {
        void OpenTalk(Npc& n) override { UINpcTalk::Show(n); }
    } talks;
    ScopedSeam<NpcTalks> provided(&talks);
    Npc* n = MakeNpc(1);
    n->transform().setPosition(Vec3(2, 0, 0));  // within its 2.5
    // Set before the first frame: the hero at the origin is 2 away, inside the 2.5, so the NPC
    // would otherwise speak at once.
    BattleTime::Set(BattleTime::Hold::PerkChoice, true);
    Run(0.1f);
    EXPECT_FALSE(UINpcTalk::IsOpen());
    BattleTime::Set(BattleTime::Hold::PerkChoice, false);
    Run(0.1f);
    ASSERT_TRUE(UINpcTalk::IsOpen());
    EXPECT_EQ(ui->talking(), n);
    Click(Part("Panel/back"));
    Run(0.1f);
    EXPECT_FALSE(UINpcTalk::IsOpen());  // once, though the hero stays near
}

TEST_F(NpcTalk, ABadNpcIsLeftOutAndTheOthersLoad) {
    qv::test_support::ErrorLog logged;  // the bad rows and faults this test provokes
    TableProblems::Clear();
    // Each row has one fault, in the column named beside it: text where a number belongs, a
    // negative distance or amount, an empty drop column, a fixed skill missing from the skill
    // table, and a type outside 0 to 3.
    const struct {
        const char* row;
        const char* column;
    } bad[] = {
        {"9,a,b,far,0,0,dr_1,0,x\n", "talkdist"}, {"9,a,b,2,zero,0,dr_1,0,x\n", "type"},
        {"9,a,b,2,2,-1,dr_1,0,x\n", "num"},       {"9,a,b,2,1,0,,0,x\n", "drop_n"},
        {"9,a,b,-1,0,0,dr_1,0,x\n", "talkdist"},  {"9,a,b,2,0,0,dr_1,3999,x\n", "s1"},
        {"9,a,b,2,7,0,dr_1,0,x\n", "type"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.row);
        ASSERT_NO_THROW(NpcSD::Read(CSVReader::ExplainString(
            std::string(kNpcHead) + "4,Altar,Pay in blood,2,3,80,dr_1,0,npc/altar\n" + b.row)));
        // One row, although SetUp read five: each Read replaces the earlier contents, and the bad
        // row is dropped without taking the altar with it.
        EXPECT_EQ(NpcSD::alls.size(), 1u);
        EXPECT_TRUE(Npc::table.Contains(4));
        EXPECT_FALSE(Npc::table.Contains(9)) << "nor does a level meet it";
        // Every round expects exactly one problem, so those of earlier rounds must be gone by now.
        std::vector<CellError> problems = TableProblems::Take();
        ASSERT_EQ(problems.size(), 1u);
        // rfind from position 0 compared with 0 tests for a prefix, for example "npc:9:talkdist:
        // ". The wording after it is left free.
        EXPECT_EQ(problems[0].Text().rfind(std::string("npc:9:") + b.column + ": ", 0), 0u)
            << problems[0].Text();
    }
}

// Reads the shipped tables without the fixture. The set is built anew for each folder, so a type
// missing from one language isn't covered by the other, and a type beyond 0 to 3 fails as well.
TEST(NpcTables, EveryTypeIsShippedInBothLanguages) {
    qv::test_support::ErrorLog logged;  // the bad rows and faults this test provokes
    for (const char* folder : {"", "english/"}) {
        SCOPED_TRACE(folder);
        NpcSD::Read(test_support::ShippedTable("npc", folder));
        std::set<int> types;
        for (const auto& [id, n] : NpcSD::alls) {
            types.insert(n.type);
            EXPECT_FALSE(n.talktitle.empty() || n.talk.empty()) << id;
        }
        EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3}));
    }
    // No fixture cleans up here, so the static tables are emptied by hand. The checks above are
    // EXPECTs, so a failed one still gets this far.
    NpcSD::alls.clear();
    Npc::table = SdTable();
}

}  // namespace
}  // namespace qv
