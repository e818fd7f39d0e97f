/*
 * Stores a unit's attribute numbers, tells listeners about changes and keeps the derived
 * attributes current. A slot pairs a float with a fixed-point shadow: shift works on the shadow
 * and rounds the result into the float, while set replaces both. Both then call notify, and the
 * listeners registered by Init write further slots, so one change can start a chain of nested
 * notifications. Those listeners hold references to the current and base blocks, so both must live
 * as long as the current block can still change.
 */
#include "combat/attri/attri.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <string>
#include <unordered_map>
#include <utility>

#include "combat/attri/attri_unit.h"
#include "platform/core/log.h"

namespace qv {
namespace {

struct NameId {
    std::string_view name;
    int id;
};

// Every name tables and modifier cells may use. wd (47) is deliberately absent.
constexpr NameId kNames[] = {
    {"hp", AAttri::hp},
    {"atk_d", AAttri::atk_d},
    {"ra_d", AAttri::ra_d},
    {"atk_i", AAttri::atk_i},
    {"power", AAttri::power},
    {"def", AAttri::def},
    {"crit", AAttri::crit},
    {"miss", AAttri::miss},
    {"atype", AAttri::atype},
    {"atk", AAttri::atk},
    {"force_t", AAttri::force_t},
    {"mspeed", AAttri::mspeed},
    {"arrow_fs", AAttri::arrow_fs},
    {"arrow_act", AAttri::arrow_act},
    {"arrow_wct", AAttri::arrow_wct},
    {"arrow_rbd", AAttri::arrow_rbd},
    {"arrow_rbc", AAttri::arrow_rbc},
    {"arrow_cf", AAttri::arrow_cf},
    {"arrow_cb", AAttri::arrow_cb},
    {"arrow_cs", AAttri::arrow_cs},
    {"arrow_ch", AAttri::arrow_ch},
    {"arrow_look", AAttri::arrow_look},
    {"suck_hp", AAttri::suck_hp},
    {"hurt_dec", AAttri::hurt_dec},
    {"drop_coin", AAttri::drop_coin},
    {"drop_exp", AAttri::drop_exp},
    {"drop_item_rate", AAttri::drop_item_rate},
    {"killbyone", AAttri::killbyone},
    {"killone", AAttri::killone},
    {"lifec", AAttri::lifec},
    {"atkf1", AAttri::atkf1},
    {"atkf2", AAttri::atkf2},
    {"hpf1", AAttri::hpf1},
    {"hpf2", AAttri::hpf2},
    {"critf2", AAttri::critf2},
    {"atksdf1", AAttri::atksdf1},
    {"atksdf2", AAttri::atksdf2},
    {"atksd", AAttri::atksd},
    {"rhp", AAttri::rhp},
    {"rhpf1", AAttri::rhpf1},
    {"rhp_gu", AAttri::rhp_gu},
    {"hpmax", AAttri::hpmax},
    {"tfjz", AAttri::tfjz},
    {"atk_e", AAttri::atk_e},
    {"hp_e", AAttri::hp_e},
    {"buff", AAttri::buff},
    {"hitb", AAttri::hitb},
    {"hita", AAttri::hita},
    {"hitda", AAttri::hitda},
    {"rollos", AAttri::rollos},
    {"angry", AAttri::angry},
    {"dmaster", AAttri::dmaster},
    {"spds", AAttri::spds},
    {"expp_add", AAttri::expp_add},
    {"pb", AAttri::pb},
    {"askill", AAttri::askill},
    {"fa", AAttri::fa},
    {"dct", AAttri::dct},
};

const std::unordered_map<std::string_view, int>& str2int() {
    // Built on first use. The keys are views of string literals, which last for the whole program,
    // so no text is copied.
    static const std::unordered_map<std::string_view, int> map = [] {
        std::unordered_map<std::string_view, int> m;
        for (const NameId& n : kNames) m.emplace(n.name, n.id);
        return m;
    }();
    return map;
}

// ---- exact shadow: 64.64 fixed point -------------------------------------

using i128 = __int128;
constexpr int kFracBits = 64;
// Magnitudes kept exact: below 2^62, so the sum of two stays below 2^127.
constexpr int kMaxExp = 62;
constexpr i128 kQLimit = i128(1) << (kMaxExp + kFracBits);

// x as 64.64 fixed point, false when x is not exactly representable.
bool ToQ(float x, i128& out) {
    if (!std::isfinite(x)) return false;
    if (x == 0.f) {
        out = 0;
        return true;
    }
    int e = 0;
    const float m = std::frexp(x, &e);                             // x = m * 2^e, 0.5 <= |m| < 1
    // A float has 24 significant bits, so scaling by 2^24 leaves a whole number. For 0.5, m is 0.5
    // and e is 0, so mi is 2^23, sh is 40 and the result is 2^63, which is 0.5 in 64.64.
    const auto mi = static_cast<std::int32_t>(std::ldexp(m, 24));  // exact, |mi| < 2^24
    if (e > kMaxExp) return false;
    const int sh = e - 24 + kFracBits;  // x * 2^64 = mi * 2^sh
    const bool neg = mi < 0;
    // Sign and magnitude are kept apart so that the shifts and the mask below work on a
    // non-negative number.
    i128 mag = neg ? -i128(mi) : i128(mi);
    if (sh >= 0) {
        mag <<= sh;
    } else {
        // mi is below 2^24, so a right shift of 24 or more would leave nothing. The smallest power
        // of two that fits, 2^-64, has mi 2^23 and sh -23 and becomes 1.
        if (sh <= -24) return false;
        // These are the bits the right shift would drop. If one is set, the number is refused
        // rather than rounded, and the caller falls back to float arithmetic.
        const i128 lost = mag & ((i128(1) << -sh) - 1);
        if (lost != 0) return false;
        mag >>= -sh;
    }
    out = neg ? -mag : mag;
    return true;
}

// The float nearest to q * 2^-64 (one correctly rounded conversion; the
// scaling by a power of two is exact since every nonzero q is >= 2^-64).
float FromQ(i128 q) {
    return std::ldexp(static_cast<float>(q), -kFracBits);
}

bool QInRange(i128 q) {
    return q < kQLimit && q > -kQLimit;
}

// Starts at 1 because id 0 means no registration. The counter is shared by all slots, so a token
// from one slot matches nothing in another.
std::atomic<std::uint64_t> g_next_token{1};

}  // namespace

// ---- listeners ------------------------------------------------------------

struct AAttri::value::Entry {
    std::uint64_t id;
    t_ml fn;
    bool removed = false;
};

struct AAttri::value::List {
    // Entries are heap nodes so that one stays put while it runs even when
    // the vector grows under it; removal during a notification only marks the
    // entry and the list is compacted once the outermost notification ends.
    std::vector<std::unique_ptr<Entry>> items;
    // Counts the notifications of this slot now running; it passes 1 when a listener changes the
    // slot that called it.
    int depth = 0;
    bool dirty = false;

    void compact() {
        std::erase_if(items, [](const std::unique_ptr<Entry>& e) { return e->removed; });
        dirty = false;
    }
};

void AAttri::value::notify(float before) {
    // The list is created by the first add_ml, so a null pointer means nobody has listened yet.
    if (!ml) return;
    List& l = *ml;
    ++l.depth;
    // An exception ends this round, so listeners after the failing one miss the change. It must
    // not leave this function, or depth would stay raised and removed entries would no longer be
    // compacted.
    try {
        // Size re-read each step: listeners added meanwhile are called too.
        for (std::size_t i = 0; i < l.items.size(); ++i) {
            Entry& e = *l.items[i];
            if (!e.removed) e.fn(before);
        }
    } catch (const std::exception& ex) {
        log::Error(std::string("attribute listener failed: ") + ex.what());
    } catch (...) {
        log::Error("attribute listener failed");
    }
    // Only the outermost round may compact: erasing earlier would move entries under the index of
    // a loop still running and could destroy a function while it executes.
    if (--l.depth == 0 && l.dirty) l.compact();
}

void AAttri::value::set(valuesim v) {
    const float before = _f.f;
    _f = v;
    // Anchors the shadow at the new number, so earlier shifts are no longer known as such: taking
    // back a +20 after set(50) gives 30. When the conversion fails, exact_ is false and q_ is not
    // read.
    exact_ = ToQ(v.f, q_);
    notify(before);
}

float AAttri::value::shifted(float add, float remove) const {
    i128 qa = 0, qr = 0;
    // Follows the same steps as shift, fallback included, so that the preview equals what shift
    // stores; change the two together.
    if (exact_ && ToQ(add, qa) && ToQ(remove, qr)) {
        const i128 q = q_ + qa - qr;  // each term below 2^126: no overflow
        if (QInRange(q)) return FromQ(q);
    }
    return _f.f + add - remove;
}

// The shadow keeps what the float cannot show. Starting at 0.1, adding 100000000 stores 100000000
// because the small part is rounded away, yet removing it again gives back 0.1, where plain floats
// would give 0.
void AAttri::value::shift(float add, float remove) {
    const float before = _f.f;
    i128 qa = 0, qr = 0;
    bool done = false;
    if (exact_ && ToQ(add, qa) && ToQ(remove, qr)) {
        const i128 q = q_ + qa - qr;
        if (QInRange(q)) {
            q_ = q;
            _f.f = FromQ(q);
            done = true;
        }
    }
    if (!done) {
        // Outside the exact range: plain float arithmetic, re-anchored.
        _f.f = _f.f + add - remove;
        exact_ = ToQ(_f.f, q_);
    }
    // Called last, with float and shadow already agreeing, because a listener may read or change
    // this slot again.
    notify(before);
}

AAttri::MlToken AAttri::value::add_ml(t_ml listener) {
    if (!ml) ml = std::make_unique<List>();
    const MlToken t{g_next_token.fetch_add(1, std::memory_order_relaxed)};
    ml->items.push_back(std::make_unique<Entry>(Entry{t.id, std::move(listener)}));
    return t;
}

void AAttri::value::rmv_ml(MlToken token) {
    if (!ml || !token) return;
    List& l = *ml;
    for (auto& e : l.items) {
        if (e->id != token.id || e->removed) continue;
        e->removed = true;
        // During a notification the entry may be the very function that is running, so it is only
        // marked and notify erases it later.
        if (l.depth > 0) {
            l.dirty = true;
        } else {
            l.compact();
        }
        return;
    }
}

std::size_t AAttri::value::ml_count() const {
    if (!ml) return 0;
    // Entries marked for removal but not yet erased are left out.
    return std::size_t(std::count_if(ml->items.begin(), ml->items.end(),
                                     [](const std::unique_ptr<Entry>& e) { return !e->removed; }));
}

// ---- block ----------------------------------------------------------------

AAttri::AAttri() {
    // The other slots start at 0.
    values[lifec].set(1.f);
}
AAttri::~AAttri() = default;

int AAttri::name2int(std::string_view n) {
    const auto& m = str2int();
    const auto it = m.find(n);
    return it == m.end() ? -1 : it->second;
}

std::string_view AAttri::int2name(int id) {
    for (const NameId& n : kNames) {
        if (n.id == id) return n.name;
    }
    return {};
}

namespace {
void BadSlot(const char* what, int i) {
    log::Error(std::string("attribute slot out of range in ") + what + ": " + std::to_string(i));
}
}  // namespace

float AAttri::getv(int i) const {
    return is_slot(i) ? values[i].get() : 0.f;
}

void AAttri::setv(int i, float f) {
    if (!is_slot(i)) return BadSlot("setv", i);
    values[i].set(f);
}

void AAttri::shiftv(int i, float add, float remove) {
    if (!is_slot(i)) return BadSlot("shiftv", i);
    values[i].shift(add, remove);
}

float AAttri::shiftedv(int i, float add, float remove) const {
    return is_slot(i) ? values[i].shifted(add, remove) : 0.f;
}

AAttri::MlToken AAttri::add_ml(int i, t_ml listener) {
    if (!is_slot(i)) {
        BadSlot("add_ml", i);
        return {};
    }
    return values[i].add_ml(std::move(listener));
}

void AAttri::rmv_ml(int i, MlToken token) {
    if (is_slot(i)) values[i].rmv_ml(token);
}

std::size_t AAttri::ml_count(int i) const {
    return is_slot(i) ? values[i].ml_count() : 0;
}

// ---- derived attributes ---------------------------------------------------

void AAttri::Init(AttriUnit& actor) {
    Init(actor.mCurAttri, actor.mBaseAttri);
}

void AAttri::Init(AAttri& cur, const AAttri& base) {
    if (cur.derived_) {
        log::Error("attribute block initialised twice; derived attributes kept as they are");
        return;
    }
    // The flag guards against a second set of listeners, which would recompute the same slots
    // twice for a single change.
    cur.derived_ = true;

    // With base atk 100, atkf1 20, atk_e 40, tfjz 0.5 and atkf2 0.5, equip is 60, sum is 180 and
    // atk becomes 270. The result overwrites the slot, so a modifier put directly on the current
    // atk lasts only until the next recompute.
    auto attack = [&cur, &base](float) {
        const float equip = cur.getv(atk_e) * (1.f + cur.getv(tfjz));
        const float sum = base.getv(atk) + cur.getv(atkf1) + equip;
        cur.setv(atk, (1.f + cur.getv(atkf2)) * sum);
    };
    // Only these inputs trigger the formula. A later change to the base block is not noticed until
    // one of them is written, and atk must stay off this list or its own write would call the
    // listener again.
    for (int i : {atkf1, atkf2, atk_e, tfjz}) cur.add_ml(i, attack);
    attack(0.f);

    // Starts from the base block's hp, not its hpmax. Base hp 1000, hpf1 100, hp_e 200, tfjz 0.5
    // and hpf2 0.25 give 1400 * 1.25 = 1750.
    auto max_hp = [&cur, &base](float) {
        const float equip = cur.getv(hp_e) * (1.f + cur.getv(tfjz));
        const float sum = base.getv(hp) + cur.getv(hpf1) + equip;
        cur.setv(hpmax, (1.f + cur.getv(hpf2)) * sum);
    };
    for (int i : {hpf1, hpf2, hp_e, tfjz}) cur.add_ml(i, max_hp);
    max_hp(0.f);

    // The two factors multiply instead of adding up: base 2 with both at 0.5 gives 4.5, not 4.
    auto speed = [&cur, &base](float) {
        cur.setv(atksd, base.getv(atksd) * (1.f + cur.getv(atksdf1)) * (1.f + cur.getv(atksdf2)));
    };
    for (int i : {atksdf1, atksdf2}) cur.add_ml(i, speed);
    speed(0.f);

    // The ceiling only acts when hp changes; a lower hpmax alone leaves hp.
    cur.add_ml(hp, [&cur](float) {
        const float top = cur.getv(hpmax);
        // The write calls this listener again, but hp then equals top and the recursion stops. It
        // also re-anchors the slot: 900 shifted by 300 under a maximum of 1000 stores 1000, and
        // taking the 300 back leaves 700.
        if (cur.getv(hp) > top) cur.setv(hp, top);
    });
}

}  // namespace qv
