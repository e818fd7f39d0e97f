// Perks picked in battle: their modifiers reach the skill list (extra hit
// effects, the second volley, unlocked skills) and come off exactly.
#include "skill_fixture.h"
#include "support/error_log.h"

namespace qv {
namespace {

using skills_test::World;

// Gives a hero two skills and five perk rows, picks perks, and checks what reaches the skill list
// and what remains after they are taken back. The volley test counts root objects that carry a
// live projectile, so it depends on how many frames have run since Play. The other test compares
// the attributes and effect lists before the picks and after detachAllSkills.
int LiveShots(World& w) {
    int n = 0;
    for (GameObject* g : w.engine.Roots())
        if (auto* p = g->GetComponent<SkillCastObj>(); p && p->alive()) ++n;
    return n;
}

struct PerkWorld {
    World w;
    Actor* hero;
    SkillList* list;
    PerkWorld() {
        World::Affects(
            "1,hit,,1,1,,,,0,0,0,,,\n21,blast,,-1,2,1.5,,,0,0,0,,,\n22,burst,,1,2,2.5,,,0,0,0,,,"
            "\n");
        World::Skills(
            "2002,beam,probe,,5,,,rate,1,20,,,0,,,1,,,,,,\n"
            "2001,multi,mshoot,,0,,,def,,20,,,0,,,1,,eff/skill/arrow_hero,,,,\n");
        SkillSD::read(CSVReader::ExplainString(
            "id,name,spos,icon,pollmax,am1,am2,ad1,showeff,epos,desc,dad\nc\nc\n"
            "1,front,0,,2,arrow_cf+1,arrow_cs+1,,skill_get,0,,\n"
            "2,double,0,,1,fa=0.1,,,,0,,\n"
            "3,blast,0,,1,hita+21,hitda+22,,,0,,\n"
            "4,beam,0,,1,askill+2002,,,,0,,\n"
            "5,atk,0,,5,atkf2+0.15,,atkf2+0.25,,0,,\n"));
        hero = w.Unit("hero", Vec3(0), Actor::team_hero, {2002, 2001});
        World::Cur(hero, AAttri::arrow_fs, 20);
        list = SkillList::Of(hero);
        // Locks row 2002, the beam at index 0. Row 2001 is the default skill, because Unit gives
        // that role to the last one attached.
        list->SetActive(0, false);
        // Builds six sets of six leaves, 36 points under the hero, before InitHeroAnchor runs on
        // him.
        GameObject* fp = w.engine.Create("firePoints", hero->gameObject());
        for (const char* set : {"f", "b", "sl", "sr", "hl", "hr"}) {
            GameObject* s = w.engine.Create(set, fp);
            for (const char* leaf : {"1", "2_1", "2_2", "3_1", "3_2", "3_3"})
                w.engine.Create(leaf, s);
        }
        hero->apoints.InitHeroAnchor(*hero);
    }
};

TEST(Perks, FrontArrowsAndTheSecondVolley) {
    PerkWorld p;
    ASSERT_TRUE(SkillSD::attach(*p.hero, 1, 0));
    ASSERT_TRUE(SkillSD::attach(*p.hero, 2, 0));
    EXPECT_FLOAT_EQ(p.list->fastatk, 0.1f);
    Skill* multi = p.list->GetDefSkill();
    multi->Play(nullptr, nullptr);
    // Row 1 adds one to arrow_cf and one to arrow_cs: 1 + 1 forward and one on each side make 4.
    EXPECT_EQ(LiveShots(p.w), 4);  // two forward, one diagonal each side
    // The second volley waits fastatk, 0.1 s. Nine frames of 0.01 s end at 0.09 s with 4 shots;
    // two more reach 0.11 s, and 4 + 4 = 8 are in flight.
    p.w.Frames(9);
    EXPECT_EQ(LiveShots(p.w), 4);
    p.w.Frames(2);
    EXPECT_EQ(LiveShots(p.w), 8);
    // Without the perk, one volley only.
    SkillSD::detachAllSkills(*p.hero);
    EXPECT_EQ(p.list->fastatk, 0.f);
    EXPECT_EQ(p.hero->mCurAttri.getv(AAttri::arrow_cf), 0.f);
    // Two seconds let the eight earlier shots end, so that the last count sees only the new
    // volley. The 20 frames after Play run well past the 0.1 s at which a second volley would have
    // come.
    p.w.Frames(200);
    multi->Play(nullptr, nullptr);
    p.w.Frames(20);
    EXPECT_EQ(LiveShots(p.w), 1);
}

TEST(Perks, HitEffectsUnlockedSkillsAndExactUndo) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    PerkWorld p;
    const float atk0 = p.hero->mCurAttri.getv(AAttri::atk);
    SkillSD::attach(*p.hero, 3, 0);
    SkillSD::attach(*p.hero, 4, 0);
    SkillSD::attach(*p.hero, 5, 1);
    SkillSD::attach(*p.hero, 5, 0);
    ASSERT_EQ(p.list->hit_affect.size(), 1u);
    EXPECT_EQ(p.list->hit_affect[0]->sid, 21);
    ASSERT_EQ(p.list->hitd_affect.size(), 1u);
    EXPECT_EQ(p.list->hitd_affect[0]->sid, 22);
    EXPECT_TRUE(p.list->IsActive(0));
    // The beam's rate is 1, so the random draw can't pass it over once perk 4 has made it active.
    EXPECT_EQ(p.list->SelectSkill(), p.list->At(0));  // the unlocked beam has priority
    EXPECT_GT(p.hero->mCurAttri.getv(AAttri::atk), atk0);
    // Row 5 was picked twice and counts as two entries, each of which can be taken back by itself.
    EXPECT_EQ(SkillSD::picked(*p.hero).size(), 4u);

    // Taking one pick back leaves the others.
    SkillSD::skilled atkAd = SkillSD::picked(*p.hero)[2];
    SkillSD::detach(*p.hero, atkAd, true);
    EXPECT_EQ(SkillSD::picked(*p.hero).size(), 3u);
    SkillSD::detachAllSkills(*p.hero);
    EXPECT_TRUE(p.list->hit_affect.empty());
    EXPECT_TRUE(p.list->hitd_affect.empty());
    EXPECT_FALSE(p.list->IsActive(0));
    // Compared exactly, not within a tolerance: undoing the picks must leave no rounding remainder
    // in atk.
    EXPECT_EQ(p.hero->mCurAttri.getv(AAttri::atk), atk0);
    EXPECT_TRUE(SkillSD::picked(*p.hero).empty());
    EXPECT_FALSE(SkillSD::attach(*p.hero, 99, 0));
    EXPECT_TRUE(logged.Has("skill id error id=99"));
}

}  // namespace
}  // namespace qv
