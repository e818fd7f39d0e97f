#pragma once
// The places that offer a rewarded ad and the outcomes of a look, numbered
// as analytics names them (the ad event of place w and outcome e). Every
// offer and the ad controller use these numbers.
// Threading: constants.
namespace qv {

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

struct AdEvent {
    enum : int {
        loadFailed = 0,
        loadSucc = 1,
        breaked = 2,
        playSucc = 3,
        adJump2Other = 4,
        adShow = 5,
        num = 6
    };
};

}  // namespace qv
