// Switching actions, dying with and without lives, timed deaths, the short
// invulnerability and the anchors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor_fixture.h"
#include "combat/damage/game_logic.h"

namespace qv {
namespace {

using combat_test::World;

// Exercises how an Actor moves between actions, and what ActDeath, timed death and anchors do to a
// unit. ActA and ActB log their enter and leave calls in g_trace, which the tests share, so those
// that use it clear it first. Their hooks let a test ask for another switch while one is still
// running. Where a unit should vanish, its object is held in a Ref, which turns empty once the
// object is destroyed; the raw Actor pointer could not tell.
std::vector<std::string> g_trace;

// The trace entry is written before the hook runs, so a switch asked for by the hook shows up
// after the call that caused it.
struct ActA : AAction {
    QV_COMPONENT(ActA)
    std::function<void()> onLeave, onEnter;
    void enter(Actor&) override {
        g_trace.push_back("enter A");
        if (onEnter) onEnter();
    }
    void leave() override {
        g_trace.push_back("leave A");
        if (onLeave) onLeave();
    }
};
struct ActB : AAction {
    QV_COMPONENT(ActB)
    std::function<void()> onEnter;
    int updates = 0;
    void enter(Actor&) override {
        g_trace.push_back("enter B");
        if (onEnter) onEnter();
    }
    void leave() override { g_trace.push_back("leave B"); }
    void update() override { ++updates; }
};

TEST(ActorAction, SwitchOrderReentryAndOnlyCurrentUpdates) {
    World w;
    g_trace.clear();
    Actor* u = w.Unit("u", Vec3(0), 1);
    ActA* a = u->EnterAction<ActA>();
    EXPECT_TRUE(a->isCurrent());
    EXPECT_EQ(a->actor(), u);
    EXPECT_EQ(u->EnterAction<ActA>(), a);  // again: nothing happens
    ActB* b = u->EnterAction<ActB>();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"enter A", "leave A", "enter B"}));
    EXPECT_EQ(a->actor(), nullptr);
    EXPECT_FALSE(a->enabled());
    w.Frames(3);
    EXPECT_EQ(b->updates, 3);
    u->EnterAction<ActA>();
    w.Frames(3);
    EXPECT_EQ(b->updates, 3);
}

TEST(ActorAction, SwitchAskedWhileLeavingFollowsTheSwitchInProgress) {
    World w;
    g_trace.clear();
    Actor* u = w.Unit("u", Vec3(0), 1);
    ActA* a = u->EnterAction<ActA>();
    // Leaving A kills the unit (a hit landing while a cast breaks).
    a->onLeave = [u] { u->EnterAction<ActDeath>(); };
    // The death requested inside leave A does not cut in: B is entered first and then left for
    // ActDeath, which gives the trace below. The unit must still end up dead, so the request is
    // postponed and not lost.
    u->EnterAction<ActB>();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"enter A", "leave A", "enter B", "leave B"}));
    EXPECT_TRUE(u->isDead());
    EXPECT_TRUE(GameLogic::isDeath(u));
}

TEST(ActorAction, EnterThatSwitchesAgainAndEndlessLoopsAreCut) {
    World w;
    g_trace.clear();
    combat_test::Errors errors;
    Actor* u = w.Unit("u", Vec3(0), 1);
    ActA* a = u->EnterAction<ActA>();
    ActB* b = u->EnterAction<ActB>();
    a->onEnter = [u] { u->EnterAction<ActB>(); };
    u->EnterAction<ActA>();
    EXPECT_EQ(u->curAction.get(), b);  // A's enter moved on to B
    b->onEnter = [u] { u->EnterAction<ActA>(); };
    // Where the bounce stops is left open; the test asks for the logged error and for some current
    // action, so that the unit is not left without one.
    u->EnterAction<ActA>();  // A and B now bounce forever
    EXPECT_TRUE(errors.Has("actions keep switching"));
    EXPECT_NE(u->curAction.get(), nullptr);
}

TEST(ActorAction, DeathWithoutDeadClipRemovesTheUnitAtOnce) {
    World w;
    Actor* m = w.Unit("m", Vec3(0), Actor::team_monster);
    int gone = 0;
    // A death reports a negative change, so subtracting it counts upwards: -1 makes gone 1.
    w.run.addMonsterCount = [&](int d) { return gone -= d; };
    EXPECT_FALSE(m->HasDieAni);
    Ref<GameObject> obj(m->gameObject());
    m->EnterAction<ActDeath>();
    EXPECT_FALSE(m->inTeamList());
    EXPECT_EQ(gone, 1);
    w.Frames(1);
    EXPECT_FALSE(obj);
}

TEST(ActorAction, LivesReviveAfterTwoSecondsAtFullHp) {
    World w;
    Actor* m = w.Unit("m", Vec3(0), Actor::team_monster, 100);
    World::Base(m, AAttri::lifec, 2);
    int drops = 0;
    w.run.rollDrops = [&](Actor&) { ++drops; };
    m->mCurAttri.setv(AAttri::hp, 0);
    m->EnterAction<ActDeath>();
    EXPECT_TRUE(m->isDead());
    EXPECT_FALSE(m->inTeamList());
    // The two checks bracket the two-second wait: still dead at 1.9 s, alive at 2.1 s.
    w.Seconds(1.9f);
    EXPECT_TRUE(m->isDead());
    w.Seconds(0.2f);
    EXPECT_FALSE(m->isDead());
    EXPECT_TRUE(m->inTeamList());
    EXPECT_FLOAT_EQ(m->mCurAttri.getv(AAttri::hp), 100);
    EXPECT_EQ(drops, 0);
    Ref<GameObject> obj(m->gameObject());
    m->EnterAction<ActDeath>();  // the last life
    EXPECT_EQ(drops, 1);
    w.Frames(1);
    EXPECT_FALSE(obj);
}

TEST(ActorAction, DeathSkillRunsBeforeTheEnd) {
    World w;
    Actor* m = w.Unit("m", Vec3(0), Actor::team_monster);
    std::function<void()> finish;
    struct DeathSkillList : ActorSkillList {
        std::function<void()>* finish;
        // Returning true takes over the end of the death: the unit stays until done is called,
        // which the test does by hand. Without such a skill it would be gone after one frame.
        bool CastDeathSkill(Actor&, std::function<void()> done) override {
            *finish = std::move(done);
            return true;
        }
    };
    auto list = std::make_unique<DeathSkillList>();
    list->finish = &finish;
    m->skills = std::move(list);
    Ref<GameObject> obj(m->gameObject());
    m->EnterAction<ActDeath>();
    w.Frames(2);
    EXPECT_TRUE(obj);  // still casting
    finish();
    w.Frames(1);
    EXPECT_FALSE(obj);
}

TEST(ActorAction, TimeAutoDieAndAvoidHurtRunOnGameTime) {
    World w;
    Actor* m = w.Unit("m", Vec3(0), Actor::team_monster);
    Actor* h = w.Unit("h", Vec3(3, 0, 0), Actor::team_hero);
    Ref<GameObject> obj(m->gameObject());
    m->TimeAutoDie(1);
    h->setAvoidHurt(true);
    // Both timers are read on the same clock: the unit told to die after 1 s is there at 0.9 s and
    // gone at 1.1 s, while the invulnerability holds at 0.9 s and has ended by 2.1 s.
    w.Seconds(0.9f);
    EXPECT_TRUE(obj);
    EXPECT_TRUE(h->AvoidHurt());
    w.Seconds(0.2f);
    EXPECT_FALSE(obj);
    w.Seconds(1.0f);
    EXPECT_FALSE(h->AvoidHurt());
}

TEST(ActorAnchor, FallbacksAndWeaponBuffSlots) {
    World w;
    Actor* u = w.Unit("u", Vec3(0), Actor::team_hero);
    // Indices without an anchor, such as 12 and -1, fall back to the unit's own object instead of
    // null, and so does the weapon buff slot as long as nothing was placed in it.
    EXPECT_EQ(u->apoints.getAnchor(12), u->gameObject());
    EXPECT_EQ(u->apoints.getAnchor(-1), u->gameObject());
    EXPECT_EQ(u->apoints.getAnchor(AAnchor::api_wbuff_slot), u->gameObject());
    GameObject* hp = u->apoints.getAnchor(AAnchor::api_hp);
    ASSERT_NE(hp, u->gameObject());
    EXPECT_EQ(hp->name(), "hpSlider");
    EXPECT_EQ(u->apoints.getAnchor(AAnchor::api_posf)->name(), "posf");

    std::vector<GameObject*> subs;
    for (int i = 0; i < 3; ++i) {
        subs.push_back(w.engine.Create("fx"));
        subs.back()->transform().setLocalScale(Vec3(2));
        u->apoints.Place2Slot(subs.back(), AAnchor::api_wbuff_slot);
    }
    GameObject* holder = subs[0]->parent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name(), "wb");
    const float yaws[] = {0, 60, 120};
    // Effects in the slot are fanned out in steps of 60 degrees, so index 2 stands at 120, and
    // their own scale of 2 has to survive the move under the holder.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(subs[size_t(i)]->transform().localEulerAngles().y, yaws[i], 0.01) << i;
        EXPECT_FLOAT_EQ(subs[size_t(i)]->transform().localScale().x, 2);
    }
    // The holder turns with the follow object, which moves to the unit.
    u->transform().setPosition(Vec3(4, 0, 0));
    w.Frames(1);
    EXPECT_NEAR(u->apoints.followtf->transform().position().x, 4, 1e-4);
}

}  // namespace
}  // namespace qv
