#pragma once
// UIDaySign: the sign-in calendar. One cell per row of "daysign"; the cell at
// the saved position can be claimed once per day index (game seconds / 86400,
// so days turn at 00:00 UTC), plainly or doubled after a rewarded ad. A
// missed day only delays the next cell; after the last cell the calendar
// starts again at the first. Progress is the profile's DaySign chunk.
//
// A claim takes the day index at the moment of the press, and is refused
// when that day was already claimed or the pressed cell is no longer the
// current one (a second press before the calendar redraws pays nothing).
// A saved position outside the calendar restarts at the first cell.
//
// Scene objects: DaysPid (parent of the cells), the cell templates
// PassDayClass (claimed), LockDayClass (not yet claimable) and
// CurrentDayClass (claimable); every cell has "day" (text) and "r1".."r4"
// (slots: image, child image "item", count "t"), and a claimed one "done";
// a tap on a cell names its rewards.
// Under the calendar, btnSign and btnAd claim the current cell plainly or
// doubled; while nothing can be claimed they hide and nextText says when.
// Cells stand in rows of `columns`, `cellStep` apart, from the first
// template's place.
//
// Lifetime: one screen on the launcher canvas (`inst` while it exists); the
// calendar is static, replaced at each table load. Threading: main thread.
#include <string>
#include <vector>

#include "economy/daysign/day_sign_table.h"
#include "platform/core/field_visitor.h"

namespace qv {

namespace pd {
class DaySign;
}

class UIDaySign : public Component {
  public:
    QV_COMPONENT(UIDaySign)
    static UIDaySign* inst;
    static DaySignTable table;
    static bool loaded;

    Ref<GameObject> DaysPid, PassDayClass, LockDayClass, CurrentDayClass, btnClose;
    Ref<GameObject> btnSign, btnAd, nextText;
    std::string CoinSprite = "UI/icons/coin", DiamondSprite = "UI/icons/diamond";
    int columns = 5;
    Vec2 cellStep{184, 204};
    std::vector<Ref<GameObject>> cells;

    static void Load(const SdTable& daysign);
    static uint32_t Today();
    // The saved progress, or null without a profile.
    static pd::DaySign* Pdata();
    // The position to claim next, 1 when the saved one is outside the calendar.
    static int32_t CurrentPos();
    // A cell can be claimed today (the main menu's red dot).
    static bool Claimable();
    // Claims cell `pos` with the rewards times `twice` (1 or 2). False, with
    // nothing paid, when `pos` is not the current cell or today is claimed.
    static bool Claim(int32_t pos, int twice);
    // Grants the rewards of cell `sid` times `twice` and shows them.
    static void GetRewards(int32_t sid, int twice);
    static void Open();

    UIDaySign();
    ~UIDaySign() override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;

    // Rebuilds the calendar (when it shows and after a claim or a language
    // change) if the table is loaded.
    void ReshUIAdd();
    void ReshUI();
    void OnAdClaim(int32_t pos);

  private:
    int languageListener_ = 0;
    bool wired_ = false;
    void DrawSlot(GameObject* slot, const DaySignReward& r);
    // "Day 3: Coins X450, Forge Iron X3", what a tap on a day shows.
    static std::string RewardsText(const DaySignCell& cell);
};

}  // namespace qv
