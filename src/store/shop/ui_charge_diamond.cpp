/*
 * Exchanges coins for diamonds in steps, with TimesCharged as the index of the next step and
 * PreChargeTime as the start of both its cooldown and the period. Refresh runs every second: it
 * resets the steps when the period is over and draws one of the states ready, cooling down, used
 * up or clock set back. Charge calls Refresh first so that it sees a reset, repeats the checks
 * itself, and then trades and redraws.
 */
#include "store/shop/ui_charge_diamond.h"

#include "persist/profile/ssd_pd.h"
#include "services/analytics/data_report.h"
#include "shell/tables/game_time.h"
#include "shell/text/ctt.h"
#include "store/shop/shop_util.h"
#include "store/shop/store_rows.h"
#include "ui/notices/ui_error_tip.h"

namespace qv {

namespace {
constexpr int kTag = 8201;
}  // namespace

void UIChargeDiamond::Fields(FieldVisitor& v) {
    v.Field("btnCharge", btnCharge);
    v.Field("coin", coin);
    v.Field("diamond", diamond);
    v.Field("cd", cd);
    v.Field("remainTimes", remainTimes);
    v.Field("cd_per_times", cd_per_times);
}

void UIChargeDiamond::Awake() {
    shop::OnTap(btnCharge.get(), [this] { Charge(); });
}

void UIChargeDiamond::OnEnable() {
    // The timer's first call comes a second later, so the page is drawn now.
    Refresh();
    InvokeRepeating([this] { Refresh(); }, 1, 1, kTag);
}

void UIChargeDiamond::OnDisable() {
    CancelInvoke(kTag);
}

void UIChargeDiamond::Refresh() {
    const ChargeDiamondSD* sd = StoreRows::charge.get();
    if (!sd || !Role::ssd) return;
    auto& pd = Role::ssd->mChargeDiamond;
    // Signed, so a clock behind the last exchange gives a negative value and not a huge unsigned
    // one.
    const int64_t elapsed = int64_t(shop::Now()) - int64_t(pd.PreChargeTime);
    if (elapsed < 0) {
        shop::Interactable(btnCharge.get(), false);
        shop::Show(cd.get(), false);
        shop::Show(remainTimes.get(), false);
        return;
    }
    shop::Show(cd_per_times.get(), false);
    const int64_t period = int64_t(shop::HoursToSec(sd->data[0].hour));
    // This reset changes the saved profile, not just the display. The test for a nonzero count
    // keeps the record from being marked dirty every second afterwards.
    if (elapsed > period && pd.TimesCharged != 0) {
        pd.TimesCharged = 0;
        pd.ondirty();
    }
    const uint32_t t = pd.TimesCharged;
    // Steps count from 0, so this test also keeps `t` within the configured steps.
    if (t < uint32_t(sd->times)) {
        const ChargeStepSD& st = sd->data[t];
        shop::SetText(coin.get(), "X" + std::to_string(st.coin));
        shop::SetText(diamond.get(), std::to_string(st.diamond));
        // With a cooldown of 300 and 120 seconds elapsed, the label counts down from 180; at
        // exactly 300 the button is enabled.
        if (elapsed < st.cdpt) {
            shop::Interactable(btnCharge.get(), false);
            shop::Show(cd.get(), false);
            shop::Show(remainTimes.get(), false);
            shop::Show(cd_per_times.get(), true);
            shop::SetText(
                shop::Child(cd_per_times.get(), "t"),
                ReplaceAll(ctt::cd_reward(), "&", Util::GetTimeHMS(uint32_t(st.cdpt - elapsed))));
        } else {
            shop::Interactable(btnCharge.get(), true);
            shop::Show(cd.get(), false);
            shop::Show(remainTimes.get(), true);
            // With 5 steps and 2 done, 3 remain, the one on offer included.
            shop::SetText(remainTimes.get(),
                          ctt::remain_times() + " " + std::to_string(sd->times - int(t)));
        }
    } else {
        shop::Interactable(btnCharge.get(), false);
        shop::Show(cd.get(), true);
        // After the reset above this can be negative only when the table has no steps at all, and
        // then 0 is shown.
        const int64_t left = period - elapsed;
        shop::SetText(shop::Child(cd.get(), "n"), Util::GetTimeHMS(uint32_t(left < 0 ? 0 : left)));
        shop::Show(remainTimes.get(), false);
    }
}

bool UIChargeDiamond::Charge() {
    const ChargeDiamondSD* sd = StoreRows::charge.get();
    if (!sd || !Role::ssd) return false;
    Refresh();  // a period that has ended starts the steps again
    auto& s = *Role::ssd;
    auto& pd = s.mChargeDiamond;
    const uint32_t t = pd.TimesCharged;
    if (t >= uint32_t(sd->times)) return false;
    const ChargeStepSD& st = sd->data[t];
    // The button is disabled during a cooldown; a stray call does nothing too.
    const int64_t elapsed = int64_t(shop::Now()) - int64_t(pd.PreChargeTime);
    if (elapsed < 0 || elapsed < st.cdpt) return false;
    // The coins are taken before any diamond is given; a refusal leaves the count and the time as
    // they were.
    if (!s.ChargeCoin(st.coin)) {
        UIErrorTip::onErrTip(0);
        return false;
    }
    s.AddDiamond(st.diamond);
    pd.TimesCharged = t + 1;
    // Restarts the period as well as the cooldown, so each exchange moves the reset further away.
    pd.PreChargeTime = shop::Now();
    pd.ondirty();
    shop::Message(ctt::tishi(), ctt::ydxbs(), std::to_string(st.diamond));
    DataReport::RbGemExchange(int(pd.TimesCharged));
    Refresh();
    return true;
}

}  // namespace qv
