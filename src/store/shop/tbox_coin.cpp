/*
 * Shows one coin bundle and sells it for diamonds held in the profile, without going through the
 * store. Draw fills the texts and sets the tap; the tap calls the static Buy, which charges,
 * grants, tells the player and reports.
 */
#include "store/shop/tbox_coin.h"

#include "persist/profile/ssd_pd.h"
#include "services/analytics/data_report.h"
#include "shell/text/ctt.h"
#include "store/shop/shop_util.h"
#include "store/shop/store_rows.h"
#include "ui/notices/ui_error_tip.h"

namespace qv {

void TBoxCoin::Draw() {
    if (idx < 0 || idx >= 3) return;
    const TBoxCoinSD& sd = StoreRows::coins[size_t(idx)];
    GameObject* me = gameObject();
    if (!sd.ok) {
        me->SetActive(false);
        return;
    }
    shop::SetText(shop::Child(me, "gc"), std::to_string(sd.gc));
    shop::SetText(shop::Child(me, "desc"), shop::Lines(sd.desc));
    shop::SetText(shop::Child(me, "nd"), "X" + std::to_string(sd.nd));
    // The tap captures only the index, so it depends neither on this widget nor on a row that a
    // reload may replace.
    const int i = idx;
    shop::OnTap(me, [i] { Buy(i); });
}

bool TBoxCoin::Buy(int idx) {
    if (idx < 0 || idx >= 3 || !Role::ssd) return false;
    const TBoxCoinSD& sd = StoreRows::coins[size_t(idx)];
    if (!sd.ok) return false;
    auto& s = *Role::ssd;
    // The charge comes before the grant, so a refused charge adds no coins.
    if (!s.ChargeDiamond(sd.nd)) {
        UIErrorTip::onErrTip(UIErrorTip::kNoDiamonds);
        return false;
    }
    s.AddCoin(sd.gc);
    shop::Message(ctt::gmwc(), ctt::ydxjb(), std::to_string(sd.gc));
    DataReport::RbCoinsExchange(idx);
    return true;
}

}  // namespace qv
