/*
 * Works out each bounty's state from its chapter's progress and the saved collected marks, and
 * lets that state decide every change. Paying sets the mark, which turns collectable into
 * collected and so opens the choice as assisting boss. The state itself is not stored.
 */
#include "economy/wanted/bounties.h"

#include "economy/wanted/wanted_sd.h"
#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "services/analytics/data_report.h"
#include "ui/notices/ui_msg_box.h"

namespace qv {

pd::Wanted* Bounties::Pdata() {
    return Role::LvlProgress ? &Role::LvlProgress->wanted : nullptr;
}

Bounties::State Bounties::StateOf(int32_t sid) {
    const WantedSD* w = WantedSD::Find(sid);
    pd::Wanted* p = Pdata();
    if (!w || !p) return State::locked;
    switch (Role::GetChapterStat(w->chapter, 0)) {
        case Role::ELvlStat::unlock:
            return State::fightable;
        case Role::ELvlStat::passed:
            return p->HasRecved(uint32_t(sid)) ? State::collected : State::collectable;
        default:
            return State::locked;
    }
}

bool Bounties::HasRewardRecv() {
    for (const WantedSD& w : WantedSD::table)
        if (StateOf(w.sid) == State::collectable) return true;
    return false;
}

bool Bounties::RecvReward(int32_t sid, int twice) {
    const WantedSD* w = WantedSD::Find(sid);
    auto* s = Role::ssd.get();
    if (!w || !s || StateOf(sid) != State::collectable) return false;
    // Multiplied in 64 bits and capped: 1,500,000,000 times 2 pays 2,147,483,647 instead of
    // overflowing.
    const int64_t a64 = int64_t(w->rc) * twice;
    const int32_t a = a64 > INT32_MAX ? INT32_MAX : int32_t(a64);
    if (w->rt == "c")
        s->AddCoin(a);
    else
        s->AddDiamond(a);
    // This mark makes a second call return false. Pdata cannot be null here, since StateOf reports
    // locked without a record.
    Pdata()->SetRecved(uint32_t(sid));
    UIMsgBox::ShowGetItemsBox({{w->rt, 0, a}});
    DataReport::RpWanted(w->chapter, twice);
    return true;
}

bool Bounties::ChooseAssist(int32_t sid) {
    if (StateOf(sid) != State::collected) return false;
    Pdata()->SetAtkHelpBossId(uint32_t(sid));
    return true;
}

void Bounties::EnsureAssist() {
    pd::Wanted* p = Pdata();
    // An id of 0 means none is chosen; an existing choice is kept.
    if (!p || p->AtkHelpBossId != 0) return;
    for (const WantedSD& w : WantedSD::table)
        if (StateOf(w.sid) == State::collected) {
            p->SetAtkHelpBossId(uint32_t(w.sid));
            return;
        }
}

}  // namespace qv
