/*
 * Works out whether the next talent roll may go ahead and applies its result to the profile in
 * Role::ssd. Checked names the first obstacle, Candidates gives the rows a caller draws from, and
 * Land applies the chosen row. Land charges without testing coins or points, so Checked has to
 * come first.
 */
#include "progression/talents/talent_roll.h"

#include "combat/actor/actor.h"
#include "persist/profile/level_tables.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "progression/talents/inborn_sd.h"
#include "services/analytics/data_report.h"

namespace qv {

std::vector<const InbornSD*> TalentRoll::Candidates() {
    std::vector<const InbornSD*> out;
    if (!Role::ssd) return out;
    for (int i = 0; i < InbornSD::type_c; ++i) {
        const uint32_t lvl = Role::ssd->mInbornLvls.get(i);
        // Level 10 is the last. Testing before the conversion to int also keeps a huge stored
        // value from becoming a negative level.
        if (lvl > 9) continue;
        const InbornSD* next = InbornSD::At(i, int(lvl) + 1);
        if (next && next->openlvl <= Role::ssd_pd::mAccountLvl) out.push_back(next);
    }
    return out;
}

int32_t TalentRoll::NeedCoin() {
    if (!Role::ssd) return 0;
    return AccountLevelUpSD::safegeti(Role::ssd->mInbornRollCount + 1, "coin");
}

TalentRoll::Check TalentRoll::Checked() {
    if (!Role::ssd) return Check::noRow;
    if (Role::ssd->mCurCoin < NeedCoin()) return Check::coins;
    // With 4 rolls made, n is 5: the account level must grant at least 5 points.
    const int32_t n = Role::ssd->mInbornRollCount + 1;
    if (AccountLevelUpSD::table.empty()) return Check::noRow;
    // An account level past the table's last row keeps the last row's
    // points, and every point spent answers as no point left.
    if (AccountLevelUpSD::InbornMaxLvl < n ||
        AccountLevelUpSD::PointsAt(Role::ssd_pd::mAccountLvl) < n)
        return Check::points;
    return Check::ok;
}

bool TalentRoll::CanUpLevel() {
    return Role::ssd && Checked() == Check::ok && !Candidates().empty();
}

void TalentRoll::Land(const InbornSD& rolled) {
    if (!Role::ssd || rolled.type < 1 || rolled.type > InbornSD::type_c) return;
    Actor* hero = Actor::Hero();
    // Read before the count rises, since NeedCoin prices roll count + 1.
    const int32_t need = NeedCoin();
    auto& lvls = Role::ssd->mInbornLvls;
    // Must run before the level changes: detach finds its rows by level and would otherwise
    // reverse modifiers that were never applied.
    if (hero) InbornSD::detach(*hero, lvls.native());
    const int i = rolled.type - 1;
    lvls[i] = lvls.get(i) + 1;
    if (rolled.type == InbornSD::type_offl && lvls.get(i) == 1)
        if (IdleRewardClock* c = Seam<IdleRewardClock>::get()) c->SaveOfflRewardTime();
    if (hero) InbornSD::attach(*hero, lvls.native());
    Role::ssd->ChargeCoin(need);
    Role::ssd->SetInbornRollCount(Role::ssd->mInbornRollCount + 1);
    DataReport::RbInBorn(rolled.type, int(lvls.get(i)), need);
}

}  // namespace qv
