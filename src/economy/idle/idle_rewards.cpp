/*
 * Turns the time since the saved clock start into an offer, rolls its pieces and pays them into
 * the profile. OfferNow feeds the idle time, the talent's rates and the saved carry to Offer,
 * which changes no state. The caller then rolls through Roll and passes the results, with the
 * offer's coins and carry, to Collect.
 */
#include "economy/idle/idle_rewards.h"

#include <algorithm>
#include <cmath>

#include "battle/drops/drop_rates.h"
#include "persist/bag/baggage_pd.h"
#include "persist/equip/db_equip.h"
#include "persist/profile/ssd_pd.h"
#include "progression/talents/inborn_sd.h"
#include "shell/static_data_mgr.h"
#include "shell/tables/game_time.h"

namespace qv {

int IdleRewards::TalentLevel() {
    if (!Role::ssd) return 0;
    const auto& lv = Role::ssd->mInbornLvls.native();
    if (lv.size() <= size_t(kTalent)) return 0;
    // Cut to lvl_c first, then stepped down past levels without a row, so Rates finds a row for
    // any result above 0.
    int l = int(std::min<uint32_t>(lv[size_t(kTalent)], InbornSD::lvl_c));
    while (l > 0 && !InbornSD::At(kTalent, l)) --l;
    return l;
}

const InbornSD* IdleRewards::Rates() {
    const int l = TalentLevel();
    return l > 0 ? InbornSD::At(kTalent, l) : nullptr;
}

uint32_t IdleRewards::IdleSeconds() {
    if (!Role::ssd) return 0;
    const uint32_t now = Util::get_game_time_sec(), from = Role::ssd->mOfflRewardTime;
    // Compared first, because the unsigned difference would wrap to a huge time.
    return now > from ? now - from : 0;
}

void IdleRewards::SaveOfflRewardTime() {
    if (Role::ssd) Role::ssd->SetOfflRewardTime(Util::get_game_time_sec());
}

bool IdleRewards::HasOfflReward() {
    // TalentLevel is 0 without a profile, so Role::ssd can be used below.
    if (TalentLevel() == 0) return false;
    if (Role::ssd->mOfflRewardTime == 0) {
        SaveOfflRewardTime();
        return false;
    }
    return IdleSeconds() >= kDue;
}

IdleOffer IdleRewards::Offer(uint32_t idle, float offlc, float offli, uint32_t carry) {
    IdleOffer o;
    o.idle = std::min(idle, kMax);
    o.due = o.idle >= kDue;
    if (!o.due) return o;
    const double m = std::min(double(o.idle) / 60.0, 1440.0);
    // Part minutes count: 90 seconds at a rate of 3 give floor(1.5 * 3) = 4 coins.
    o.coins = int32_t(std::clamp(std::floor(m * double(offlc)), 0.0, 30000.0));
    // Whole millionths, so that the carry adds up the same however the time
    // is split between collections.
    const double earned = std::max(0.0, std::floor(m * double(offli) * kCarryUnit)) +
                          double(std::min(carry, kCarryUnit - 1));
    // At 0.25 pieces a minute, 62 minutes earn 15500000 millionths; a carry of 600000 makes
    // 16100000, which is 16 pieces with 100000 carried on.
    const double whole = std::floor(earned / kCarryUnit);
    if (whole >= 100) {
        o.pieces = 100;
        return o;
    }
    o.pieces = int32_t(whole);
    o.carry = uint32_t(earned - whole * kCarryUnit);
    return o;
}

IdleOffer IdleRewards::OfferNow() {
    const InbornSD* rates = Rates();
    return Offer(IdleSeconds(), rates ? rates->offlc : 0.f, rates ? rates->offli : 0.f,
                 Role::ssd ? Role::ssd->mOfflPieceCarry : 0);
}

std::vector<int32_t> IdleRewards::Roll(const char* name, int n) {
    std::vector<int32_t> out;
    const SdTable* t = StaticDataMgr::inst ? StaticDataMgr::inst->Table(name) : nullptr;
    if (!t || n <= 0) return out;
    std::vector<DropRates> list(1);
    list[0].name = "dr_1";
    DropRates::Init(list[0], *t);
    // An id of 0 is dropped, so the result can be shorter than `n`.
    for (int i = 0; i < n; ++i)
        if (int id = DropRates::Roll("dr_1", list)) out.push_back(id);
    return out;
}

void IdleRewards::Collect(const std::vector<int32_t>& equips, const std::vector<int32_t>& mats,
                          int32_t coins, uint32_t carry) {
    if (!Role::ssd) return;
    // Replaces the old carry, which Offer has already counted in; a call that leaves out `carry`
    // drops the saved part.
    Role::ssd->SetOfflPieceCarry(carry);
    if (Role::bag) {
        for (int32_t id : equips) Role::bag->Add2bag(std::make_shared<dbEquip>(id, 0));
        for (int32_t id : mats) Role::bag->AddItem2bag(id, 1);
    }
    SaveOfflRewardTime();
    Role::ssd->AddCoin(coins);
}

}  // namespace qv
