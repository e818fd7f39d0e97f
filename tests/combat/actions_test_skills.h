#pragma once
// A scripted skill for behaviour tests: range, target search over the team
// lists, and a cast that records where it happened and ends at once (or is
// held until the test finishes it).
#include <functional>
#include <vector>

#include "combat/actor/actor.h"

namespace qv::combat_test {

struct FakeSkill : ActorSkill {
    Actor* self = nullptr;
    float range = 3;
    bool hold = false;
    std::vector<float> castDist;  // horizontal distance to the target at each cast
    std::function<void(int)> pending;
    int breaks = 0;

    float AtkRange() const override { return range; }
    Actor* SearchTarget(float d) override {
        return Actor::GetNearest(self, Actor::team_enemy, d < 0 ? range : d);
    }
    void Play(Actor* t, std::function<void(int)> cb) override {
        castDist.push_back(std::sqrt(Actor::distSqrXZ(self, t)));
        if (hold)
            pending = std::move(cb);
        else
            cb(ActorSkillList::cmpt);
    }
    void Break() override {
        ++breaks;
        if (auto cb = std::move(pending)) cb(ActorSkillList::breaked);
    }
    HitSource Source() const override { return {self, 0.f}; }
};

struct FakeSkillList : ActorSkillList {
    FakeSkill skill;
    ActorSkill* SelectSkill() override { return &skill; }
};

inline FakeSkill& GiveFakeSkill(Actor* a, float range) {
    auto l = std::make_unique<FakeSkillList>();
    l->skill.self = a;
    l->skill.range = range;
    FakeSkill& s = l->skill;
    a->skills = std::move(l);
    return s;
}

}  // namespace qv::combat_test
