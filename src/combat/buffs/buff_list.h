#pragma once
// BuffList: the buffs on one unit, one slot per buff layer (BuffSD::ltype,
// 0..29), so a new buff of a layer replaces the old one. GroundBuffMgr: the
// buffs lying on the ground, at most one per 0.2 x 0.2 cell.
//
// Giving a buff (Add) draws against the row's hitp; the same id already in
// its slot only has its life restarted; a different one is removed first
// (its end actions run before the new one starts).
// Lifetime: a BuffList is owned by its unit (Actor::blist; BuffList::Of
// makes it on first use). Buff objects are game objects under the unit's
// anchor or in the world; destroying the object ends the buff.
// Threading: main thread only.
#include <array>
#include <map>

#include "combat/actor/actor_skills.h"
#include "combat/buffs/buff_sd.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace qv {

class Actor;
class Buff;
class GameObject;

class BuffList : public ActorPart {
  public:
    explicit BuffList(Actor& owner) : actor_(&owner) {}

    // The list of unit a, made on first use.
    static BuffList& Of(Actor& a);

    // Gives the unit buff sd from source atker; returns the buff, or nullptr
    // (dead or destroyed unit, missed hitp draw, refreshed in place returns
    // the existing buff).
    Buff* Add(const HitSource& atker, const BuffSD* sd);
    Buff* Add(const HitSource& atker, int id);
    // Removes the buff in slot bufftype (ignored outside 0..29 or when empty).
    void Rmv(int bufftype);
    void RmvById(int sid);
    void ClearAll();

    Buff* Get(int slot) const;
    int Count() const;

    // Ice buffs holding the unit frozen.
    int IceCount() const { return iceCount_; }

  private:
    friend class Buff;
    Ref<Actor> actor_;
    std::array<Ref<Buff>, BuffSD::layer_num> buffs_;
    int iceCount_ = 0;
};

class GroundBuffMgr {
  public:
    // Cell key of a ground point.
    static int CellKey(const Vec3& pos);
    // Places buff sd at pos unless its cell holds one; nullptr when not placed
    // (cell taken, no row, or the row has no effect template).
    static Buff* Add(const HitSource& atker, const BuffSD* sd, const Vec3& pos);
    static void Rmv(int idx);
    static Buff* Get(int idx);
    static size_t Count() { return buffs_.size(); }
    // Removes every ground buff.
    static void Clear();

  private:
    friend class Buff;
    static inline std::map<int, Ref<Buff>> buffs_;
};

}  // namespace qv
