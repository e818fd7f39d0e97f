#pragma once
// Buff: one timed effect on a unit or on the ground (kinds: BuffSD::type_*).
// The component sits on the buff's object (a copy of the row's effect
// template, or an empty object "buff"); a unit's buff object hangs under the
// unit's anchor, a ground buff stands in the world. Ending the buff (its
// life, a removal, or the object's destruction) runs its undo action once
// and frees its slot or ground cell; a removal runs it at once, so a buff
// that replaces another starts after the old one has been undone.
// ColliTriggerReSender relays the trigger contacts of a collider's object to
// callbacks (the buff's fields use it for colliders under the buff object).
// Lifetime: components owned by their objects. Threading: main thread only.
#include <functional>
#include <vector>

#include "combat/buffs/buff_sd.h"
#include "combat/damage/game_logic.h"
#include "platform/core/field_visitor.h"

namespace qv {

class Actor;

class Buff : public Component {
  public:
    QV_COMPONENT(Buff)
    Buff();
    ~Buff() override;
    Buff(const Buff&) = delete;
    Buff& operator=(const Buff&) = delete;
    // Every buff that exists, shown or not, in no particular order: a look
    // for ground buffs that need not walk the whole scene.
    static const std::vector<Buff*>& Existing() { return existing_; }
    const BuffSD* sd = nullptr;
    Ref<Actor> owner;
    int groundidx = 0;
    bool isOnGround = false;
    // The source of its hits: the giving unit and its skill's attack bonus.
    Ref<Actor> atker;
    float atks_add = 0;
    std::function<void()> ontime;
    std::function<void()> mDestroyCB;

    // A ground buff at pos in cell gidx.
    void Init(const HitSource& src, const BuffSD* row, const Vec3& pos, int gidx);
    // A buff on unit a.
    void Init(const HitSource& src, const BuffSD* row, Actor& a);
    // Restarts the life timer (not for a buff that lasts until removed).
    void ResetLiveTime();
    // Heals a by chg (above 0) or hits it with the source scaled by -chg.
    void ChgHp(Actor* a, float chg);
    // Ends the buff now (undo, free the slot) and destroys its object.
    void Kill();
    bool ended() const { return ended_; }

    void OnDestroy() override { End(); }

    static constexpr float kBadBuffLife = 0.1f;

  private:
    void InitCommon(const HitSource& src, const BuffSD* row);
    void Setup();
    void StartTicks();
    void Vanish();
    void End();
    void SetupColliders(int layer, bool trigger, bool frozenBody);
    // Setup's part for each kind of buff (Setup checks the kind and owner).
    void SetupSpeed(Actor& o);
    void SetupStackTicks();
    void SetupArea(int type);
    void SetupIce(Actor* o);
    void SetupUnhurt(Actor& o);
    void OnEnter(GameObject& other);
    void OnLeave(GameObject& other);
    HitSource Source() const;

    bool ended_ = false;
    std::vector<Ref<Actor>> inArea_;
    size_t existingAt_ = 0;  // place in existing_
    static inline std::vector<Buff*> existing_;
};

// A buff template variant with no behaviour of its own.
class BuffSphere : public Buff {
  public:
    QV_COMPONENT(BuffSphere)
};

class ColliTriggerReSender : public Component {
  public:
    QV_COMPONENT(ColliTriggerReSender)
    std::function<void(GameObject&)> mOnEnter, mOnLeave;
    // The object's relay, added when it has none.
    static ColliTriggerReSender* get(GameObject* go);
    void set(std::function<void(GameObject&)> e, std::function<void(GameObject&)> l) {
        mOnEnter = std::move(e);
        mOnLeave = std::move(l);
    }
    void OnTriggerEnter(GameObject& other) override {
        if (auto f = mOnEnter) f(other);
    }
    void OnTriggerExit(GameObject& other) override {
        if (auto f = mOnLeave) f(other);
    }
};

}  // namespace qv
