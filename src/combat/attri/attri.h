#pragma once
// AAttri: one unit's block of 48 float attribute slots with change listeners,
// the attribute names used by tables and modifier cells, and the derived
// attributes (atk, hpmax, atksd, the hp ceiling).
// Lifetime: a block lives as long as its unit and is neither copied nor moved
// (its listeners hold references to it). Threading: main thread only, no locks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace qv {

class AttriUnit;

class AAttri {
  public:
    static constexpr int num = 48;

    // Stored attributes (slots 0..47). 42 and 45 are unused; wd has no name.
    static constexpr int hp = 0, atk_d = 1, ra_d = 2, atk_i = 3, power = 4, def = 5, crit = 6,
                         miss = 7, atype = 8, atk = 9, force_t = 10, mspeed = 11, arrow_fs = 12,
                         arrow_act = 13, arrow_wct = 14, arrow_rbd = 15, arrow_rbc = 16,
                         arrow_cf = 17, arrow_cb = 18, arrow_cs = 19, arrow_ch = 20,
                         arrow_look = 21, suck_hp = 22, hurt_dec = 23, drop_coin = 24,
                         drop_exp = 25, drop_item_rate = 26, killbyone = 27, killone = 28,
                         lifec = 29, atkf1 = 30, atkf2 = 31, hpf1 = 32, hpf2 = 33, critf2 = 34,
                         atksdf1 = 35, atksdf2 = 36, atksd = 37, rhp = 38, rhpf1 = 39, rhp_gu = 40,
                         hpmax = 41, tfjz = 43, atk_e = 44, hp_e = 46, wd = 47;

    // Targets that exist only in modifiers; never stored in a slot (104 unused).
    static constexpr int buff = 100, hitb = 101, hita = 102, hitda = 103, rollos = 105, angry = 106,
                         dmaster = 107, spds = 108, expp_add = 109, pb = 110, askill = 111,
                         fa = 112, dct = 113;
    static constexpr int first_target = 100, last_target = 113;

    // A slot's number.
    struct valuesim {
        float f = 0.f;
    };

    // A change listener: called with the number the slot held before the change.
    using t_ml = std::function<void(float)>;

    // Identifies one listener registration; pass it back to remove it.
    struct MlToken {
        std::uint64_t id = 0;
        explicit operator bool() const { return id != 0; }
        friend bool operator==(MlToken, MlToken) = default;
    };

    // One slot: a float, its change listeners, and an exact shadow of the
    // number so that modifier deltas can be taken back without rounding drift.
    class value {
      public:
        value() = default;
        value(const value&) = delete;
        value& operator=(const value&) = delete;

        float get() const { return _f.f; }
        // Stores v, then calls every listener in registration order, each with
        // the previous number. The same number notifies again.
        void set(valuesim v);
        void set(float f) { set(valuesim{f}); }
        void reset() { set(0.f); }

        // Adds add and takes away remove as one change with one notification.
        // Deltas accumulate exactly (within 2^-64 .. 2^62), so adding and later
        // removing the same deltas, in any order, gives back the number they
        // started from; the stored float is the exact sum rounded once.
        void shift(float add, float remove = 0.f);
        // The number shift(add, remove) would store, without storing it.
        float shifted(float add, float remove = 0.f) const;

        // Appends a listener; a listener added while the slot notifies is
        // called in that same notification.
        MlToken add_ml(t_ml listener);
        // Removes that registration; safe while the slot notifies (a removed
        // listener is not called again). No effect for an unknown token.
        void rmv_ml(MlToken token);
        std::size_t ml_count() const;

      private:
        struct Entry;
        struct List;
        void notify(float before);

        valuesim _f;
        // Exact shadow of _f in 64.64 fixed point, valid while exact_ is set.
        __int128 q_ = 0;
        bool exact_ = true;
        std::unique_ptr<List> ml;
    };

    AAttri();
    ~AAttri();
    AAttri(const AAttri&) = delete;
    AAttri& operator=(const AAttri&) = delete;

    // A stored slot id (0..47)?
    static bool is_slot(int i) { return i >= 0 && i < num; }
    // A modifier-only target id (100..113 but 104)?
    static bool is_target(int i) { return i >= first_target && i <= last_target && i != 104; }

    // Attribute id for a table or modifier name, -1 when the name is unknown.
    static int name2int(std::string_view n);
    // The name of an id, empty when it has none.
    static std::string_view int2name(int id);

    // Slot access. An id outside 0..47 reads 0 and is logged and ignored on write.
    float getv(int i) const;
    void setv(int i, float f);
    void addv(int i, float f) { setv(i, getv(i) + f); }
    // Exact delta change of slot i (see value::shift).
    void shiftv(int i, float add, float remove = 0.f);
    float shiftedv(int i, float add, float remove = 0.f) const;

    MlToken add_ml(int i, t_ml listener);
    void rmv_ml(int i, MlToken token);
    std::size_t ml_count(int i) const;

    // Registers the derived-attribute listeners on cur (attack, maximum hp,
    // attack speed, then the hp ceiling) and evaluates the first three once.
    // Call once per unit after the table values are in both blocks.
    static void Init(AttriUnit& actor);
    static void Init(AAttri& cur, const AAttri& base);

  private:
    std::array<value, num> values;
    bool derived_ = false;
};

}  // namespace qv
