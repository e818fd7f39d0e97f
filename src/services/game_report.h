#pragma once
// GameReport: the analytics operations the game reports through, named as
// the analytics reporter names them. Every subsystem above reports through
// Seam<GameReport>; the analytics reporter provides it. Without a provider
// nothing is reported.
// Lifetime: the provider lives for the whole run. Threading: main thread.
#include <cstdint>
#include <string>

#include "platform/core/seam.h"

namespace qv {

// The end-of-chapter record ("LevelEnd"): reset when a chapter run starts,
// one continue per revive by ad, the rest filled by the settlement.
struct JieShuanData {
    int levelkey = 0, levelNum = 0, levelcoin = 0, levelgem = 0, failTimes = 0;
    int continueTimes = 0;
    float gameDuration = 0;
    std::string levelitemNum;
};

struct GameReport {
    virtual ~GameReport() = default;
    // Balances and the account level (every change).
    virtual void RbCurCoin(int32_t coins) = 0;
    virtual void RbCurDiamond(int32_t diamonds) = 0;
    virtual void RbAccountLvl(int32_t level) = 0;
    // A level is entered; the hero died ("ad", "gem" or "autoskip").
    virtual void RpLvlEnter(int chapter, int level) = 0;
    virtual void RpLvlDie(int chapter, int level, const std::string& behavior) = 0;
    // The chapter record, sent when the settlement opens.
    virtual void RpJieShuanData(const JieShuanData& jd) = 0;
    // A perk taken from the skill scroll (option 1 or 2).
    virtual void RpSkillLvlUp(int heroLevel, int skillId, int option) = 0;
    // An ad outcome or an ad offer shown, by place and outcome.
    virtual void RpLookAdStat(int where, int event) = 0;
};
QV_SEAM(GameReport, "analytics events");

// Shortcut: the reporter, or nullptr when nothing is reported.
inline GameReport* Report() { return Seam<GameReport>::get(); }

}  // namespace qv
