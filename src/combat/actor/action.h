#pragma once
// Unit actions: the states of a unit's behaviour. Exactly one is current per
// unit (Actor::curAction); the others stay attached and idle. An action
// component is disabled while it is not current, so its per-frame work
// (update) runs only while it is. Switching goes through
// Actor::EnterAction<T>, which runs leave() of the old action, makes the new
// one current and then runs its enter().
//
// A unit is dead exactly while its current action is ActDeath
// (combat/actions/act_death.h).
// Lifetime: components owned by the unit's object. Threading: main thread.
#include "platform/core/field_visitor.h"

namespace qv {

class Actor;

class AAction : public Component {
  public:
    // The unit while this action is current, else nullptr.
    Actor* actor() const { return actor_.get(); }
    bool isCurrent() const;

    virtual void enter(Actor& a) {}
    virtual void leave() {}
    virtual void update() {}
    virtual bool isDeath() const { return false; }

    void Update() final;

  private:
    friend class Actor;
    Ref<Actor> actor_;
};

}  // namespace qv
