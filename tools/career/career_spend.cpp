/*
 * Plays the menu part of a run on the live profile in `Role::ssd` and `Role::bag`, then reports
 * what it did. SpendAsAFreePlayer drives the passes in a fixed order: income and new pieces come
 * first, composing and wearing follow, and coins go last into what is worn. Money is counted by
 * comparing balances around each operation, so the operations need not report amounts. The
 * SpendReport travels as one JSON line, written by Json and read back by FromJson.
 */
#include "career_spend.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "combat/actor/actor.h"
#include "economy/daysign/ui_day_sign.h"
#include "economy/idle/idle_rewards.h"
#include "economy/idle/ui_gua_ji.h"
#include "economy/stamina/tili_add_timer.h"
#include "economy/tboxes/tbox_rules.h"
#include "economy/wanted/bounties.h"
#include "economy/wanted/wanted_sd.h"
#include "persist/bag/baggage_pd.h"
#include "persist/bag/strength_sd.h"
#include "persist/equip/db_equip.h"
#include "persist/equip/equip_sd.h"
#include "persist/profile/level_tables.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/random.h"
#include "progression/bag/hero_power.h"
#include "progression/bag/strengthen.h"
#include "progression/compose/compose_rules.h"
#include "progression/menu/map_sel_view.h"
#include "progression/talents/talent_roll.h"

namespace qv::career {
namespace {

using Piece = Role::PiecePtr;

// Counts what `fn` changed in coins and diamonds under `source`.
template <class Fn>
void Counted(SpendReport& r, const std::string& source, Fn fn) {
    // Only the net rise over the whole of `fn` is booked: 100 coins gained and 30 spent inside it
    // count as 70. A source that gave nothing gets no entry in the map.
    const int64_t c = Role::ssd->mCurCoin, d = Role::ssd->mDiamond;
    fn();
    if (const int64_t dc = Role::ssd->mCurCoin - c; dc > 0) r.coinsIn[source] += dc;
    if (const int64_t dd = Role::ssd->mDiamond - d; dd > 0) r.diamondsIn[source] += dd;
}

template <class Fn>
void Paid(SpendReport& r, const std::string& sink, Fn fn) {
    const int64_t c = Role::ssd->mCurCoin;
    fn();
    if (const int64_t dc = c - Role::ssd->mCurCoin; dc > 0) r.coinsOut[sink] += dc;
}

// Returns a list of its own, so callers can compose or equip from it without walking the live bag
// slots.
std::vector<Piece> BagPieces() {
    std::vector<Piece> out;
    for (const auto& p : Role::bag->bagEquipSlots.native())
        if (p && p->known()) out.push_back(p);
    return out;
}

void Claim(SpendReport& r) {
    Counted(r, "sign-in", [] {
        if (UIDaySign::Claimable()) UIDaySign::Claim(UIDaySign::CurrentPos(), 1);
    });
    Counted(r, "idle", [] {
        if (UIGuaJi* g = UIGuaJi::inst; g && g->gameObject()->activeSelf())
            g->gameObject()->SetActive(false);  // its roll goes; the same offer is made here
        if (!IdleRewards::HasOfflReward()) return;
        const IdleOffer o = IdleRewards::OfferNow();
        if (!o.due) return;
        IdleRewards::Collect(IdleRewards::Roll("equip", o.pieces),
                             IdleRewards::Roll("items", o.pieces), o.coins, o.carry);
    });
    Counted(r, "boxes", [] {
        // Each box is opened at most four times, and an empty result ends that box early.
        for (int box : {2, 3})
            for (int i = 0; i < 4 && TBoxRules::HasFreeRoll(box); ++i)
                if (TBoxRules::OpenFree(box).empty()) break;
    });
    Counted(r, "bounties", [] {
        for (const WantedSD& w : WantedSD::table)
            if (Bounties::StateOf(w.sid) == Bounties::State::collectable)
                Bounties::RecvReward(w.sid, 1);
        Bounties::EnsureAssist();
    });
}

// Three identical bag pieces become the next quality, lowest first.
void Compose() {
    // One trio is composed per pass and the bag is then grouped anew, because the new piece may
    // complete another trio.
    for (int guard = 0; guard < 200 && ComposeRules::HasComposeEnable(); ++guard) {
        std::map<int32_t, std::vector<Piece>> same;
        for (const Piece& p : BagPieces())
            if (ComposeRules::RuleOf(*p)) same[p->sdId].push_back(p);
        bool done = false;
        // The map is ordered by sdId, so the lowest sdId with enough pieces goes first.
        for (auto& [id, list] : same) {
            if (list.size() < size_t(ComposeRules::kSources)) continue;
            std::sort(list.begin(), list.end(),
                      [](const Piece& a, const Piece& b) { return a->level < b->level; });
            // After the sort this keeps the least strengthened pieces: with three sources, levels
            // 5, 0, 2 and 1 give up 0, 1 and 2, and the 5 stays in the bag.
            list.resize(size_t(ComposeRules::kSources));
            if (ComposeRules::Compose(list)) {
                done = true;
                break;
            }
        }
        // No group could be composed, so another pass would meet the same bag.
        if (!done) break;
    }
}

// Wears what raises the hero's power; pets by their number.
void Wear() {
    // One piece is put on per pass, since each change moves the power that the others are measured
    // against.
    for (int guard = 0; guard < 50; ++guard) {
        Piece best;
        int bestSlot = -1;
        double bestGain = 0;
        const double now = HeroPower::Now();
        for (const Piece& p : BagPieces()) {
            // An empty slot is filled at once by the first piece that fits, with no comparison of
            // power.
            if (Role::EquipHasEmptySlot(p->etype)) {
                best = p;
                bestSlot = -1;
                break;
            }
            if (!HeroPower::Raises(*p)) continue;
            int slot = -1;
            // A pet's gain is its attriAdd plus a sliver of the present power, so one with
            // attriAdd 0 can still count as a gain. With power 1000 and attriAdd 5 the gain is
            // 5.001. Its slot stays -1, which leaves the placing to Role::equip.
            const double with = p->etype == EquipSD::etype_pet ? now * 1.000001 + p->attriAdd
                                                               : HeroPower::With(*p, &slot);
            if (with - now > bestGain) {
                bestGain = with - now;
                best = p;
                bestSlot = slot;
            }
        }
        if (!best) return;
        const bool ok = bestSlot >= 0 ? Role::EquipInSlot(best, bestSlot) : Role::equip(best);
        // A refused piece would be chosen again on the next pass, so the loop ends here.
        if (!ok) return;
    }
}

// The worn pieces' next strengthening, cheapest first.
Piece CheapestUpgrade(int64_t& cost) {
    Piece best;
    // Stays -1, with an empty Piece returned, when no worn piece has both a next level and the
    // materials for it. Coins are not checked here; that is left to the caller.
    cost = -1;
    for (const auto& p : Role::bag->equipSlots.native()) {
        if (!p || !p->known()) continue;
        auto c = StrengthSD::CostOf(p->level + 1);
        if (!c) continue;
        if (Role::GetMatNum(Strengthen::MaterialOf(*p)) < c->itemnum) continue;
        if (cost < 0 || c->coin < cost) {
            cost = c->coin;
            best = p;
        }
    }
    return best;
}

void Grow(SpendReport& r) {
    // Each pass makes at most one talent roll and one strengthening, then looks again at the coins
    // and materials left.
    for (int guard = 0; guard < 500; ++guard) {
        bool any = false;
        // A talent roll first: it is the surest gain.
        if (TalentRoll::CanUpLevel()) {
            auto c = TalentRoll::Candidates();
            if (!c.empty()) {
                const InbornSD* rolled = c[size_t(rnd::RangeInt(0, int(c.size())))];
                Paid(r, "talents", [&] { TalentRoll::Land(*rolled); });
                any = true;
            }
        }
        int64_t cost = 0;
        // The piece is tested before the price, because a cost of -1 would pass as affordable.
        if (Piece p = CheapestUpgrade(cost); p && Role::ssd->mCurCoin >= cost) {
            Paid(r, "strengthening", [&] { Strengthen::LevelUp(*p); });
            any = true;
        }
        if (!any) break;
    }
}

}  // namespace

// Expects a fresh report: the maps and `gear` are added to, not cleared. Without a loaded profile
// it returns with `r` untouched.
void SpendAsAFreePlayer(SpendReport& r) {
    if (!Role::ssd || !Role::bag) return;
    Claim(r);
    Compose();
    Wear();
    Grow(r);
    // Talents and strengthening have changed the hero's power, so the bag is compared once more.
    Wear();
    Role::FlushSaves();
    r.coins = Role::ssd->mCurCoin;
    r.diamonds = Role::ssd->mDiamond;
    r.stamina = Role::ssd->mTili;
    r.staminaCap = Role::TiliMax();
    // With no timer the interval is 0, and RunCareer then skips its stamina forecast.
    r.staminaInterval = TiliAddTimer::inst ? TiliAddTimer::inst->TiliAddInterval : 0;
    r.staminaCost = MapSelView::Cost();
    r.accountLevel = Role::ssd_pd::mAccountLvl;
    r.talentPoints = AccountLevelUpSD::PointsAt(Role::ssd_pd::mAccountLvl);
    if (Actor* h = Actor::Hero()) {
        r.attack = int(h->mCurAttri.getv(AAttri::atk));
        r.health = int(h->mCurAttri.getv(AAttri::hpmax));
    }
    CheapestUpgrade(r.nextUpgrade);
    // No upgrade has its materials, so the cheapest by coins alone is reported. It stays -1 only
    // when no worn, known piece has a next level.
    if (r.nextUpgrade < 0)
        for (const auto& p : Role::bag->equipSlots.native())
            if (p && p->known())
                if (auto c = StrengthSD::CostOf(p->level + 1);
                    c && (r.nextUpgrade < 0 || c->coin < r.nextUpgrade))
                    r.nextUpgrade = c->coin;
    for (const auto& p : Role::bag->equipSlots.native()) {
        if (!p || !p->known()) continue;
        if (!r.gear.empty()) r.gear += "; ";
        r.gear += EquipSD::safeget(p->sdId, "name") + " +" + std::to_string(p->level);
    }
}

std::string SpendReport::Json() const {
    nlohmann::json j;
    j["coinsIn"] = coinsIn;
    j["diamondsIn"] = diamondsIn;
    j["coinsOut"] = coinsOut;
    j["stamina"] = stamina;
    j["staminaCap"] = staminaCap;
    j["staminaInterval"] = staminaInterval;
    j["staminaCost"] = staminaCost;
    j["attack"] = attack;
    j["health"] = health;
    j["accountLevel"] = accountLevel;
    j["talentPoints"] = talentPoints;
    j["coins"] = coins;
    j["diamonds"] = diamonds;
    j["nextUpgrade"] = nextUpgrade;
    j["gear"] = gear;
    return j.dump();
}

// Parses without exceptions, so a broken line or a non-object returns false and leaves `r` as it
// was. Missing keys take the defaults of SpendReport.
bool SpendReport::FromJson(const std::string& line, SpendReport& r) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    r.coinsIn = j.value("coinsIn", std::map<std::string, int64_t>{});
    r.diamondsIn = j.value("diamondsIn", std::map<std::string, int64_t>{});
    r.coinsOut = j.value("coinsOut", std::map<std::string, int64_t>{});
    r.stamina = j.value("stamina", 0);
    r.staminaCap = j.value("staminaCap", 0);
    r.staminaInterval = j.value("staminaInterval", 0);
    r.staminaCost = j.value("staminaCost", 0);
    r.attack = j.value("attack", 0);
    r.health = j.value("health", 0);
    r.accountLevel = j.value("accountLevel", 0);
    r.talentPoints = j.value("talentPoints", 0);
    // The type of the default decides the type read, so int64_t keeps large balances whole.
    r.coins = j.value("coins", int64_t(0));
    r.diamonds = j.value("diamonds", int64_t(0));
    r.nextUpgrade = j.value("nextUpgrade", int64_t(-1));
    r.gear = j.value("gear", std::string());
    return true;
}

}  // namespace qv::career
