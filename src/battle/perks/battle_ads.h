#pragma once
// BattleAds: how the battle screens (and anything else below the store)
// reach the rewarded-ad controller, which lives above them and fills these
// two seams when it registers. Every offer calls Look with its callback and
// place; the callback asks ChkResult first and grants only on 0.
// Unset seams behave like a missing controller: Look runs the callback at
// once and ChkResult refuses (1).
// Lifetime: process-wide. Threading: main thread only.
#include <functional>

namespace qv {

// Ad places (the analytics numbering).
struct AdWhere {
    enum : int {
        lvl_relife = 0,
        get_tili = 1,
        signIn = 2,
        box = 3,
        wanted = 4,
        refreshSkill = 5,
        doubleSkill = 6,
        npcGetSkill = 7,
        reLvl = 8,
        reLvl2 = 9,
        num = 10
    };
};

struct BattleAds {
    static std::function<void(std::function<void()> cb, int where)> look;
    static std::function<int()> chkResult;

    static void Look(std::function<void()> cb, int where) {
        if (look)
            look(std::move(cb), where);
        else if (cb)
            cb();
    }
    static int ChkResult() { return chkResult ? chkResult() : 1; }
};

}  // namespace qv
