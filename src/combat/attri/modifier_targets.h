#pragma once
// ModifierTargets: the registry of modifier targets that are not plain slot
// arithmetic. The modifier-only ids (buff, hitb, hita, hitda, rollos, angry,
// dmaster, spds, expp_add, pb, askill, fa, dct) and rhp (an instant heal as a
// modifier) are handled by whichever part of the game owns the effect: it
// connects a handler here once at start-up. angry (rage) is connected by
// default since it only needs the unit's attributes.
// Lifetime: process-wide (inst()); handlers are kept until replaced or
// disconnected. Threading: main thread only.
#include <array>
#include <functional>
#include <string_view>

namespace qv {

class AttriUnit;
class amodifier;

class ModifierTargets {
  public:
    // Called with the unit acted on (already a pet for pet modifiers), the
    // modifier and whether it is being reversed.
    using Fn = std::function<void(AttriUnit& u, const amodifier& m, bool inv)>;

    static ModifierTargets& inst();

    // A target that goes through this registry: rhp or a modifier-only id.
    static bool IsTarget(int id);

    // Connects (or replaces) the handler of a target, by id or by name.
    // False, nothing connected, for an id or name that is not such a target.
    bool Connect(int id, Fn fn);
    bool Connect(std::string_view name, Fn fn);
    void Disconnect(int id);
    bool Connected(int id) const;
    // Back to the start-up state: only angry connected.
    void Reset();

    // Runs the handler of id; false when none is connected (logged).
    bool Dispatch(int id, AttriUnit& u, const amodifier& m, bool inv) const;

  private:
    ModifierTargets();
    static int Index(int id);
    std::array<Fn, 15> fns_;  // [0] rhp, [1 + id - 100] the modifier-only ids
};

// Rage: while applied, atkf2 carries (1 - hp / hpmax) x rage of extra attack,
// kept up to date by a listener on hp. Reversing takes the bonus and the
// listener away again. Applying it while a rage is already active replaces it.
void ApplyRage(AttriUnit& u, float rage, bool inv);

}  // namespace qv
