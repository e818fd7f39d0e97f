/*
 * Draws one diamond bundle and starts its purchase through IPAManager. The widget is in
 * ProductRegistry from Awake to OnDestroy, so it is redrawn when prices arrive. The result comes
 * back through the product row to the static Bought, which needs no widget.
 */
#include "store/shop/tbox_diamond.h"

#include "persist/profile/ssd_pd.h"
#include "platform/ui/text.h"
#include "services/analytics/data_report.h"
#include "shell/text/ctt.h"
#include "store/iap/ipa_manager.h"
#include "store/shop/shop_util.h"

namespace qv {

// Null both for an index out of range and for a bundle whose row was left out.
const TBoxDiamondSD* TBoxDiamond::Row(int idx) {
    if (idx < 0 || idx >= int(StoreRows::diamonds.size())) return nullptr;
    return StoreRows::diamonds[size_t(idx)].get();
}

void TBoxDiamond::Awake() {
    ProductRegistry::AddUI(this);
}
void TBoxDiamond::OnDestroy() {
    ProductRegistry::RemoveUI(this);
}

void TBoxDiamond::RefreshUI() {
    const sdata* p = Row(idx);
    if (!p) return;
    GameObject* me = gameObject();
    shop::SetText(shop::Child(me, "n"), std::to_string(p->gd));
    shop::SetText(shop::Child(me, "m"), "¥" + std::to_string(p->nm));
    if (GameObject* m = shop::Child(me, "m"))
        ProductRegistry::showPrice(*p, m->GetComponent<Text>());
    const int i = idx;
    shop::OnTap(me, [i] {
        if (IPAManager* s = IPAManager::inst)
            if (const sdata* row = Row(i)) s->buy(const_cast<sdata*>(row), 0);
    });
}

void TBoxDiamond::Bought(const sdata& p, bool succ) {
    if (succ && Role::ssd) {
        Role::ssd->AddDiamond(p.gd);
        shop::Message(ctt::gmwc(), ctt::ydxbs(), std::to_string(p.gd));
    }
    // Failed purchases are reported too, with succ false.
    DataReport::RbBuyDiamond(p.rt_idx, succ);
}

}  // namespace qv
