/*
 * Offers the diamond pack while the profile's ChargeTimes is 0, and hides it once bought. Enabling
 * the widget registers it for price updates and draws it; a tap goes to IPAManager, and the result
 * returns through the product row to OnBuyResult.
 */
#include "store/shop/tbox_libao_diamond.h"

#include "persist/profile/ssd_pd.h"
#include "platform/ui/text.h"
#include "services/analytics/data_report.h"
#include "shell/text/ctt.h"
#include "store/iap/ipa_manager.h"
#include "store/shop/shop_util.h"

namespace qv {

TBoxLiBaoDiamond* TBoxLiBaoDiamond::inst = nullptr;

TBoxLiBaoDiamond::TBoxLiBaoDiamond() {
    inst = this;
}
TBoxLiBaoDiamond::~TBoxLiBaoDiamond() {
    // A newer widget may have taken inst already; only the current one clears it.
    if (inst == this) inst = nullptr;
    ProductRegistry::RemoveUI(this);
}

void TBoxLiBaoDiamond::Fields(FieldVisitor& v) {
    v.Field("needRMB", needRMB);
    v.Field("desc", desc);
}

void TBoxLiBaoDiamond::OnEnable() {
    ProductRegistry::AddUI(this);
    if (Role::ssd && Role::ssd->mLiBaoBS.ChargeTimes != 0) {
        gameObject()->SetActive(false);
        return;
    }
    // Later enables skip the drawing. If the row was missing, drawn_ is still false and the next
    // enable tries again.
    if (!drawn_) RefreshUI();
}

void TBoxLiBaoDiamond::RefreshUI() {
    const LiBaoDiamondSD* p = StoreRows::libaoDiamond.get();
    if (!p) return;
    drawn_ = true;
    shop::SetText(needRMB.get(), "¥" + std::to_string(p->nm));
    shop::SetText(desc.get(), shop::Lines(p->desc));
    shop::OnTap(gameObject(), [] {
        LiBaoDiamondSD* row = StoreRows::libaoDiamond.get();
        // Checked again at the tap, since the count may have changed after drawing.
        if (row && IPAManager::inst && Role::ssd && Role::ssd->mLiBaoBS.ChargeTimes == 0)
            IPAManager::inst->buy(row, 0);
    });
    if (GameObject* t = needRMB.get()) ProductRegistry::showPrice(*p, t->GetComponent<Text>());
}

void TBoxLiBaoDiamond::OnBuyResult(bool succ) {
    const LiBaoDiamondSD* p = StoreRows::libaoDiamond.get();
    if (!succ || !p || !Role::ssd) return;
    auto& s = *Role::ssd;
    s.AddDiamond(p->gd);
    s.mLiBaoBS.ChargeTimes += 1;
    // Marks the profile part as changed, so it must follow the new count.
    s.mLiBaoBS.ondirty();
    shop::Message(ctt::gmwc(), ctt::ydxbs(), std::to_string(p->gd));
    // The grant above does not depend on the widget, which may be gone by now.
    if (inst) inst->gameObject()->SetActive(false);
    DataReport::RbLiBaoDiamond(true);
}

}  // namespace qv
