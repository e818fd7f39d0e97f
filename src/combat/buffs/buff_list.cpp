/*
 * Gives, refreshes and removes buffs on units and on ground cells. Both Add paths make the effect
 * object, enter the buff in its slot or cell and only then call Init, and Buff::End clears that
 * entry again. A unit's slot passes to a different buff, while an occupied ground cell refuses a
 * new one. An entry can name a buff that has ended or gone, so lookups test for both.
 */
#include "combat/buffs/buff_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/actor/actor.h"
#include "combat/attri/amodifier.h"
#include "combat/attri/modifier_targets.h"
#include "combat/buffs/buff.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "shell/res_mgr.h"

namespace qv {

namespace {
// An object for the buff: a copy of its effect template, or an empty one.
GameObject* MakeBuffObject(const std::optional<std::string>& path) {
    // With nullptr from here a unit buff falls back to an empty object, while a ground buff is not
    // placed.
    if (path) {
        if (auto tpl = ResMgr::loadPrefab(*path))
            if (GameObject* go = Engine::Get().Instantiate(*tpl)) return go;
        log::Error("buff effect " + *path + " could not be placed");
    }
    return nullptr;
}

Buff* BuffOn(GameObject* go) {
    if (Buff* b = go->GetComponent<Buff>()) return b;
    return go->AddComponent<Buff>();
}

int Trunc(float f) {
    if (!(f == f)) return 0;
    // The limit is 107374, so the largest key, 107374 + 107374 * 10000 = 1073847374, still fits in
    // an int. The test above turns nan into 0, since clamp cannot order it.
    const float lim = float(std::numeric_limits<int>::max() / 20000);
    return int(std::trunc(std::clamp(f, -lim, lim)));
}
}  // namespace

BuffList& BuffList::Of(Actor& a) {
    if (auto* l = dynamic_cast<BuffList*>(a.blist.get())) return *l;
    auto l = std::make_unique<BuffList>(a);
    BuffList* p = l.get();
    a.blist = std::move(l);
    return *p;
}

Buff* BuffList::Add(const HitSource& atker, int id) {
    return Add(atker, BuffSD::safeget(id));
}

Buff* BuffList::Add(const HitSource& atker, const BuffSD* sd) {
    Actor* a = actor_.get();
    if (!a || a->destroyed || a->gameObject()->destroyed() || a->isDead() || !sd) return nullptr;
    // With hitp 0.3 only draws below 0.3 pass. The draw comes before the slot is looked at, so
    // refreshing a running buff has to win it too.
    if (rnd::Value() >= sd->hitp) return nullptr;
    if (sd->ltype < 0 || sd->ltype >= BuffSD::layer_num) {
        log::Error("buff " + std::to_string(sd->id) + ": layer " + std::to_string(sd->ltype) +
                   " is not a buff slot");
        return nullptr;
    }
    Ref<Actor> unit(a);
    const size_t slot = size_t(sd->ltype);
    if (Buff* old = buffs_[slot].get(); old && !old->ended()) {
        if (old->sd == sd || (old->sd && old->sd->id == sd->id)) {
            old->ResetLiveTime();
            return old;
        }
        // The old buff is undone before its successor starts.
        old->Kill();
        // The old buff's undo can start a new action on the unit, so the unit is checked again
        // before it gets the successor.
        if (!unit || unit->destroyed || unit->isDead()) return nullptr;
    }
    const auto& path = (sd->effl && a->bsize != 1) ? sd->effl : sd->eff;
    GameObject* go = MakeBuffObject(path);
    if (!go) go = Engine::Get().Create("buff");
    Buff* b = BuffOn(go);
    Ref<Buff> br(b);
    // Entered before Init, because a first tick inside Init may end the buff and End must find it
    // here to clear the slot. For the same reason the result is read from br, not b.
    buffs_[slot] = b;
    b->Init(atker, sd, *a);
    return br.get();
}

void BuffList::Rmv(int bufftype) {
    if (bufftype < 0 || bufftype >= BuffSD::layer_num) return;
    if (Buff* b = buffs_[size_t(bufftype)].get()) b->Kill();
}

void BuffList::RmvById(int sid) {
    for (auto& r : buffs_)
        if (Buff* b = r.get(); b && b->sd && b->sd->id == sid) b->Kill();
}

void BuffList::ClearAll() {
    for (auto& r : buffs_)
        if (Buff* b = r.get()) b->Kill();
}

Buff* BuffList::Get(int slot) const {
    if (slot < 0 || slot >= BuffSD::layer_num) return nullptr;
    Buff* b = buffs_[size_t(slot)].get();
    return b && !b->ended() ? b : nullptr;
}

int BuffList::Count() const {
    int n = 0;
    for (int i = 0; i < BuffSD::layer_num; ++i) n += Get(i) ? 1 : 0;
    return n;
}

int GroundBuffMgr::CellKey(const Vec3& pos) {
    // A point with x 1.1 and z 0.5 has indices 5 and 2 and gets key 20005. Truncation goes toward
    // zero, so -0.1 and 0.1 share index 0.
    return Trunc(pos.x / 0.2f) + Trunc(pos.z / 0.2f) * 10000;
}

Buff* GroundBuffMgr::Add(const HitSource& atker, const BuffSD* sd, const Vec3& pos) {
    if (!sd) return nullptr;
    const int key = CellKey(pos);
    if (auto it = buffs_.find(key); it != buffs_.end()) {
        // A buff that has ended but still has an entry does not block the cell.
        if (Buff* b = it->second.get(); b && !b->ended()) return nullptr;
        buffs_.erase(it);
    }
    if (!sd->eff) {
        log::Error("ground buff " + std::to_string(sd->id) + " has no effect template");
        return nullptr;
    }
    GameObject* go = MakeBuffObject(sd->eff);
    if (!go) return nullptr;
    Buff* b = BuffOn(go);
    Ref<Buff> br(b);
    buffs_[key] = b;
    b->Init(atker, sd, pos, key);
    return br.get();
}

void GroundBuffMgr::Rmv(int idx) {
    auto it = buffs_.find(idx);
    if (it == buffs_.end()) return;
    Ref<Buff> r = it->second;
    // Erased before Kill, so End finds no entry and does not touch the map again.
    buffs_.erase(it);
    if (Buff* b = r.get()) b->Kill();
}

Buff* GroundBuffMgr::Get(int idx) {
    auto it = buffs_.find(idx);
    if (it == buffs_.end()) return nullptr;
    Buff* b = it->second.get();
    return b && !b->ended() ? b : nullptr;
}

void GroundBuffMgr::Clear() {
    // Kill leads to End, which erases from buffs_; looping over a moved-out map keeps the
    // iteration valid.
    auto all = std::move(buffs_);
    buffs_.clear();
    for (auto& [k, r] : all)
        if (Buff* b = r.get()) b->Kill();
}

}  // namespace qv
