/*
 * Adds the store's component classes to the shared ComponentRegistry one by one and keeps no state
 * of its own, so a new store component needs its own Add call in this list.
 */
#include "store/register_store.h"

#include "platform/core/component_registry.h"
#include "store/activity/ui_activity_pay.h"
#include "store/firstpay/ui_first_pay.h"
#include "store/iap/channel.h"
#include "store/iap/editor_store.h"
#include "store/iap/no_billing_store.h"
#include "store/shop/tbox_coin.h"
#include "store/shop/tbox_diamond.h"
#include "store/shop/tbox_libao_diamond.h"
#include "store/shop/tbox_libao_equip.h"
#include "store/shop/tbox_libao_mat.h"
#include "store/shop/tbox_libao_yueka.h"
#include "store/shop/ui_charge_diamond.h"
#include "store/shop/ui_shop.h"

namespace qv {

void RegisterStoreComponents() {
    auto& r = ComponentRegistry::Get();
    r.Add<Channel>();
    // Both stores are registered whatever the mode; which one goes on the "Pay" object is decided
    // later, in Channel::IPAInit.
    r.Add<EditorStore>();
    r.Add<NoBillingStore>();
    r.Add<UIShop>();
    r.Add<TBoxDiamond>();
    r.Add<TBoxCoin>();
    r.Add<UIChargeDiamond>();
    r.Add<TBoxLiBaoDiamond>();
    r.Add<TBoxLiBaoEquip>();
    r.Add<TBoxLiBaoMat>();
    r.Add<TBoxLiBaoYueKa>();
    r.Add<UIFirstPay>();
    r.Add<UIActivityPay>();
}

}  // namespace qv
