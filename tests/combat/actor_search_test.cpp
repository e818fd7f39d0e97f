// Unit searches over the team lists: nearest, same team, circle and fan.
#include <gtest/gtest.h>

#include <cmath>

#include "actor_fixture.h"

namespace qv {
namespace {

using combat_test::World;

// Puts units at known spots and checks which of them the static searches of Actor return. A search
// looks only at the team lists, which World empties when it is made and World::Unit fills in
// creation order, so that order decides ties and the order of results. GetNearest and
// searchNearestInSameTeam return one unit or null, while the circle and fan searches fill a
// vector. AtAngle gives the spots for the fan: 0 degrees is +z, and 90 degrees with r 4 is (4, 0,
// 0) up to rounding.
Vec3 AtAngle(float deg, float r) {  // deg from +z toward +x
    return Vec3(std::sin(deg * kDeg2Rad) * r, 0, std::cos(deg * kDeg2Rad) * r);
}

TEST(ActorSearch, NearestByTeamCode) {
    World w;
    Actor* hero = w.Unit("hero", Vec3(0), Actor::team_hero);
    Actor* near = w.Unit("near", Vec3(3, 0, 0), Actor::team_monster);
    w.Unit("far", Vec3(6, 0, 0), Actor::team_monster);
    Actor* ally = w.Unit("ally", Vec3(1, 0, 0), Actor::team_hero);
    Actor* odd = w.Unit("odd", Vec3(0, 0, 2), 2);

    // From the hero, ally is at 1, odd at 2, near at 3 and far at 6; from near, ally is at 2 and
    // the hero at 3.
    struct Case {
        const char* what;
        Actor* self;
        int team;
        float dist;
        Actor* want;
    } cases[] = {
        {"enemy of hero", hero, Actor::team_enemy, 10, near},
        {"enemy of monster", near, Actor::team_enemy, 10, ally},
        {"enemy of team 2 is nobody", odd, Actor::team_enemy, 100, nullptr},
        {"self", odd, Actor::team_self, 0, odd},
        {"all skips self", hero, Actor::team_all, 10, ally},
        {"one list", hero, 2, 10, odd},
        {"exactly at dist counts", hero, Actor::team_monster, 3, near},
        {"beyond dist", hero, Actor::team_monster, 2.9f, nullptr},
        {"no such list", hero, 7, 100, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Actor::GetNearest(c.self, c.team, c.dist), c.want) << c.what;
}

TEST(ActorSearch, NearestUsesFullDistanceAndFirstWinsTies) {
    World w;
    Actor* self = w.Unit("self", Vec3(0), Actor::team_hero);
    Actor* first = w.Unit("first", Vec3(2, 0, 0), Actor::team_monster);
    w.Unit("second", Vec3(-2, 0, 0), Actor::team_monster);
    w.Unit("high", Vec3(0, 1.9f, 1), Actor::team_monster);  // 1 on the ground, 2.15 in space
    EXPECT_EQ(Actor::GetNearest(self, Actor::team_enemy, 10), first);
    // Ties: the first in list order wins, whichever side it is on.
    EXPECT_EQ(Actor::searchNearestInSameTeam(Vec3(0), Actor::team_monster, 10, nullptr), first);
    // The nearest on the ground is not the nearest in space.
    Actor* sky = Actor::teams[1].back().get();
    // The limit of 2.1 lies between first at 2 and the high unit at about 2.15. If height were
    // ignored, the high unit would be at 1 and win.
    EXPECT_EQ(Actor::GetNearest(self, Actor::team_enemy, 2.1f), first);
    EXPECT_GT(glm::length(sky->transform().position()), 2.f);
}

TEST(ActorSearch, SameTeamSkipsTheExcludedUnit) {
    World w;
    Actor* a = w.Unit("a", Vec3(1, 0, 0), Actor::team_monster);
    Actor* b = w.Unit("b", Vec3(2, 0, 0), Actor::team_monster);
    w.Unit("hero", Vec3(0.5f, 0, 0), Actor::team_hero);
    EXPECT_EQ(Actor::searchNearestInSameTeam(Vec3(0), Actor::team_monster, 10, nullptr), a);
    EXPECT_EQ(Actor::searchNearestInSameTeam(Vec3(0), Actor::team_monster, 10, a), b);
    // With a excluded, b at 2 lies beyond 1.5, so nothing is left.
    EXPECT_EQ(Actor::searchNearestInSameTeam(Vec3(0), Actor::team_monster, 1.5f, a), nullptr);
}

TEST(ActorSearch, CircleIsStrictAndIgnoresHeight) {
    World w;
    Actor* inside = w.Unit("inside", Vec3(0, 5, 1.99f), Actor::team_monster);
    // At exactly the radius of 2, which the circle leaves out although GetNearest accepts a unit
    // at exactly its limit.
    w.Unit("edge", Vec3(2, 0, 0), Actor::team_monster);
    w.Unit("own", Vec3(0.5f, 0, 0), Actor::team_hero);
    std::vector<Actor*> out;
    Actor::searchActors(2, Vec3(0), Actor::team_hero, out);
    EXPECT_EQ(out, std::vector<Actor*>{inside});
}

TEST(ActorSearch, FanOfNinetyDegrees) {
    World w;
    Actor* left = w.Unit("left30", AtAngle(-30, 4), Actor::team_monster);
    Actor* right = w.Unit("right30", AtAngle(30, 4), Actor::team_monster);
    w.Unit("wide60", AtAngle(60, 4), Actor::team_monster);
    w.Unit("behind", AtAngle(180, 2), Actor::team_monster);
    w.Unit("toofar", AtAngle(0, 5.5f), Actor::team_monster);
    // Almost on the origin, about 0.0014 away, and still counted as inside the fan.
    Actor* onTop = w.Unit("ontop", Vec3(0.001f, 0, 0.001f), Actor::team_monster);
    // On both limits at once, half of 90 degrees and the full radius of 5, and found, unlike the
    // edge of the circle.
    Actor* edge = w.Unit("edge45", AtAngle(45, 5), Actor::team_monster);
    std::vector<Actor*> out;
    Actor::searchActorsInFan(5, 90, Vec3(0, 0, 1), Vec3(0), Actor::team_hero, out);
    EXPECT_EQ(out, (std::vector<Actor*>{left, right, onTop, edge}));
    out.clear();
    Actor::searchActorsInFan(5, 90, Vec3(0, 0, 1), Vec3(0), Actor::team_monster, out);
    EXPECT_TRUE(out.empty());
}

TEST(ActorSearch, OnlyUnitsInTheListsAreFound) {
    World w;
    Actor* self = w.Unit("self", Vec3(0), Actor::team_hero);
    Actor* dying = w.Unit("dying", Vec3(1, 0, 0), Actor::team_monster);
    Actor* gone = w.Unit("gone", Vec3(2, 0, 0), Actor::team_monster);
    Actor* pet = w.Unit("pet", Vec3(0.5f, 0, 0), -1);
    Actor* alive = w.Unit("alive", Vec3(3, 0, 0), Actor::team_monster);
    dying->rmvFromTeam();
    // The search below must already pass over this unit, before a frame has run.
    w.engine.Destroy(gone->gameObject());
    // The pet at 0.5 is nearer but in no list, and dying at 1 has left its list, so alive at 3 is
    // the answer.
    EXPECT_EQ(Actor::GetNearest(self, Actor::team_all, 10), alive);
    w.Frames(1);
    EXPECT_EQ(Actor::teams[1].size(), 1u);  // the destroyed unit left its list
    EXPECT_FALSE(pet->inTeamList());
    dying->joinTeam();
    EXPECT_EQ(Actor::GetNearest(self, Actor::team_enemy, 10), dying);
    // Moving teams moves lists.
    dying->setTeam(3);
    EXPECT_EQ(Actor::teams[1].size(), 1u);
    EXPECT_EQ(Actor::teams[3].size(), 1u);
}

}  // namespace
}  // namespace qv
