#pragma once
// The outcome of one hit (damageshow) and each unit's ring of hit numbers
// waiting to be shown over it (20 entries; numbers leave in the order they
// came, and a full ring drops new ones).
// Lifetime: plain values; the ring lives inside its unit.
// Threading: main thread only.
#include <array>

#include "platform/core/math.h"

namespace qv {

struct damageshow {
    enum class etype { none = 0, crit = 1, miss = 2, addhp = 3, killone = 4 };
    int num = 0;
    etype type = etype::none;
    damageshow() = default;
    damageshow(int i, etype e) : num(i), type(e) {}
    friend bool operator==(const damageshow&, const damageshow&) = default;
};

struct HurtDamage {
    Vec3 pos{0};  // hit point relative to the unit's position at the hit
    damageshow show;
};

class HurtDamagePool {
  public:
    static constexpr int kSize = 20;
    std::array<HurtDamage, kSize> damages;
    int freeIdx = 0, beginIdx = 0, count = 0;

    // Slot to write (advancing the ring), or -1 when all 20 are waiting.
    int useFreeIdx() {
        if (count >= kSize) return -1;
        if (freeIdx >= kSize) freeIdx = 0;
        int i = freeIdx++;
        ++count;
        return i;
    }
    // Oldest waiting slot (advancing the ring), or -1 when none waits.
    int pollOne() {
        if (count <= 0) return -1;
        if (beginIdx >= kSize) beginIdx = 0;
        int i = beginIdx++;
        --count;
        return i;
    }
};

}  // namespace qv
