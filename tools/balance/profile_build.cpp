/*
 * Raises a loaded profile to the requested state in two stages: the checks come first and return
 * before any record is touched, then the changes go through the role's own records. Saving is left
 * to the caller.
 */
#include "profile_build.h"

#include <memory>

#include "persist/bag/baggage_pd.h"
#include "persist/equip/db_equip.h"
#include "persist/equip/equip_sd.h"
#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "shell/tables/game_time.h"

namespace qv {

bool ApplyProfileBuild(const ProfileBuild& b, std::string& err) {
    if (!Role::ssd || !Role::bag || !Role::LvlProgress) return err = "no profile loaded", false;
    if (b.accountExp < 0) return err = "negative account experience", false;
    if (b.talentLevels.size() > size_t(SsdFields::kInbornNum))
        return err = "more talent levels than talents", false;
    for (const auto& w : b.wear) {
        if (!EquipSD::table.Find(w.id)) return err = "no equipment " + std::to_string(w.id), false;
        if (w.level < 0) return err = "negative equipment level", false;
    }

    Role::ssd->SetAccountExp(b.accountExp);
    // The level is worked out from the experience, so this has to follow SetAccountExp.
    Role::ssd->CalcmAccountLvl();
    // Chapters are cleared in ascending order, as in play; a count of 0 clears none.
    for (int c = 1; c <= b.chaptersCleared; ++c) Role::LvlProgress->OnChapterCleared(0, c, false);
    for (int c = 1; c <= b.hardChaptersCleared; ++c)
        Role::LvlProgress->OnChapterCleared(1, c, false);
    for (const auto& w : b.wear) Role::bag->Add2Equip(std::make_shared<dbEquip>(w.id, w.level));
    if (!b.wear.empty()) Role::bag->ondirty();
    for (size_t i = 0; i < b.talentLevels.size(); ++i)
        Role::ssd->mInbornLvls.set(int(i), b.talentLevels[i]);
    if (!b.talentLevels.empty()) Role::ssd->ondirty();
    if (b.idleSeconds >= 0) {
        const uint32_t now = Util::get_game_time_sec();
        // Guards the unsigned subtraction: with now 10000 and 3600 idle seconds the clock starts
        // at 6400, but with now 1000 it becomes 1 instead of wrapping round.
        Role::ssd->SetOfflRewardTime(now > b.idleSeconds ? now - uint32_t(b.idleSeconds) : 1);
    }
    return true;
}

}  // namespace qv
