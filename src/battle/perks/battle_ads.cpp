/*
 * Defines two static callback holders of BattleAds, both initially empty.
 */
#include "battle/perks/battle_ads.h"

namespace qv {

std::function<void(std::function<void()>, int)> BattleAds::look;
std::function<int()> BattleAds::chkResult;

}  // namespace qv
