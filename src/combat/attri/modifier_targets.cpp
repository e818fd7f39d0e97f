#include "combat/attri/modifier_targets.h"

#include <string>
#include <utility>

#include "combat/attri/amodifier.h"
#include "combat/attri/attri_unit.h"
#include "platform/core/log.h"

namespace qv {

ModifierTargets& ModifierTargets::inst() {
    static ModifierTargets registry;
    return registry;
}

ModifierTargets::ModifierTargets() {
    Reset();
}

bool ModifierTargets::IsTarget(int id) {
    return id == AAttri::rhp || AAttri::is_target(id);
}

int ModifierTargets::Index(int id) {
    if (id == AAttri::rhp) return 0;
    return AAttri::is_target(id) ? 1 + id - AAttri::first_target : -1;
}

bool ModifierTargets::Connect(int id, Fn fn) {
    const int i = Index(id);
    if (i < 0) return false;
    fns_[std::size_t(i)] = std::move(fn);
    return true;
}

bool ModifierTargets::Connect(std::string_view name, Fn fn) {
    return Connect(AAttri::name2int(name), std::move(fn));
}

void ModifierTargets::Disconnect(int id) {
    const int i = Index(id);
    if (i >= 0) fns_[std::size_t(i)] = nullptr;
}

bool ModifierTargets::Connected(int id) const {
    const int i = Index(id);
    return i >= 0 && fns_[std::size_t(i)] != nullptr;
}

void ModifierTargets::Reset() {
    for (Fn& f : fns_) f = nullptr;
    Connect(AAttri::angry,
            [](AttriUnit& u, const amodifier& m, bool inv) { ApplyRage(u, m.v.f, inv); });
}

bool ModifierTargets::Dispatch(int id, AttriUnit& u, const amodifier& m, bool inv) const {
    const int i = Index(id);
    if (i < 0 || !fns_[std::size_t(i)]) {
        log::Error("attribute modifier target not connected:=" + std::string(AAttri::int2name(id)));
        return false;
    }
    // A copy, so a handler that reconnects its own target stays alive while it runs.
    const Fn fn = fns_[std::size_t(i)];
    fn(u, m, inv);
    return true;
}

namespace {
void DropRage(AttriUnit& u) {
    u.mCurAttri.rmv_ml(AAttri::hp, u.atkf2AngryAddCB);
    u.atkf2AngryAddCB = {};
    const float had = u.atkf2AngryAdd;
    u.atkf2AngryAdd = 0.f;
    u.mCurAttri.shiftv(AAttri::atkf2, 0.f, had);
}
}  // namespace

void ApplyRage(AttriUnit& u, float rage, bool inv) {
    // An earlier rage still in force is taken off first, so only one listener
    // ever feeds atkf2 and none is left behind.
    if (u.atkf2AngryAddCB || u.atkf2AngryAdd != 0.f) DropRage(u);
    if (inv) return;

    AttriUnit* unit = &u;
    auto update = [unit, rage](float) {
        AAttri& c = unit->mCurAttri;
        const float top = c.getv(AAttri::hpmax);
        // Without a positive maximum there is no fraction of hp to rage over.
        const float r = top > 0.f ? (1.f - c.getv(AAttri::hp) / top) * rage : 0.f;
        const float had = unit->atkf2AngryAdd;
        unit->atkf2AngryAdd = r;
        c.shiftv(AAttri::atkf2, r, had);
    };
    u.atkf2AngryAddCB = u.mCurAttri.add_ml(AAttri::hp, update);
    update(0.f);
}

}  // namespace qv
