#include "store/firstpay/ui_first_pay.h"

#include "persist/bag/baggage_pd.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "progression/menu/main_view.h"
#include "services/analytics/data_report.h"
#include "shell/text/ctt.h"
#include "store/iap/ipa_manager.h"
#include "store/shop/shop_util.h"
#include "store/shop/store_rows.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_msg_box.h"

namespace qv {

UIFirstPay* UIFirstPay::inst = nullptr;

UIFirstPay::UIFirstPay() {
    inst = this;
}
UIFirstPay::~UIFirstPay() {
    ProductRegistry::RemoveUI(this);
    if (inst == this) inst = nullptr;
}

void UIFirstPay::Fields(FieldVisitor& v) {
    v.Field("diamondNum", diamondNum);
    v.Field("coinNum", coinNum);
    v.Field("equipSlot", equipSlot);
    v.Field("btnPay", btnPay);
    v.Field("btnClose", btnClose);
}

void UIFirstPay::Start() {
    shop::OnTap(btnClose.get(), [this] { gameObject()->SetActive(false); });
    shop::OnTap(btnPay.get(), [this] { OnPay(); });
    ProductRegistry::AddUI(this);
    RefreshUI();
    const FirstPaySD* p = StoreRows::firstPay.get();
    if (!p) return;
    shop::SetText(diamondNum.get(), "X" + std::to_string(p->gd));
    shop::SetText(coinNum.get(), "X" + std::to_string(p->coin));
    if (auto* img = equipSlot.get() ? equipSlot->GetComponent<Image>() : nullptr)
        img->SetSprite(shop::EquipIcon(p->equip));
    // A tap on one of the pack's tiles names what it holds.
    auto tile = [](const Ref<GameObject>& part) { return part.get() ? part->parent() : nullptr; };
    UIMsgBox::NameOnTap(tile(diamondNum), "d", 0);
    UIMsgBox::NameOnTap(tile(coinNum), "c", 0);
    UIMsgBox::NameOnTap(tile(equipSlot), "e", p->equip);
}

void UIFirstPay::OnEnable() {
    // Asked again each time the panel is enabled, until the store has answered.
    if (IPAManager* store = IPAManager::inst)
        if (!IPAManager::Answered()) store->requestProducts();
}

void UIFirstPay::RefreshUI() {
    const FirstPaySD* p = StoreRows::firstPay.get();
    GameObject* label = btnPay.get() ? btnPay->Find("t") : nullptr;
    if (p && label) shop::SetText(label, ProductRegistry::PriceText(*p));
}

void UIFirstPay::OnPay() {
    FirstPaySD* p = StoreRows::firstPay.get();
    // Still waiting for the store's answer; once it has answered, a store
    // that cannot sell refuses the purchase with its own tip.
    if (!IPAManager::Answered()) {
        UIErrorTip::onErrTip(ctt::ProductsRequesting());
        return;
    }
    if (!p || !Role::ssd || Role::ssd->mFirstPayed != 0) return;
    if (!shop::BagTakes(1)) return;  // before anything is paid
    IPAManager::inst->buy(p, 0);
}

void UIFirstPay::OnBuyResult(bool succ) {
    const FirstPaySD* p = StoreRows::firstPay.get();
    if (!succ || !p || !Role::ssd || !Role::bag) return;
    auto& s = *Role::ssd;
    if (s.mFirstPayed != 0) return;  // bought once: a repeated result grants nothing
    // All or nothing: the piece first (the bag may have filled since the
    // tap), then the currencies and the flag.
    if (!shop::BagTakes(1) || !Role::Add2bag(p->equip)) {
        log::Error("first purchase: the pack's equipment has no place; nothing granted");
        return;
    }
    Role::SaveBagBeforeProfile();
    s.AddDiamond(p->gd);
    s.AddCoin(p->coin);
    s.SetFirstPayed(1);
    UIMsgBox::ShowGetItemsBox({{"d", 0, p->gd}, {"c", 0, p->coin}, {"e", p->equip, 1}});
    if (inst) inst->gameObject()->SetActive(false);
    DataReport::RbFirstPay(true);
    if (MainView* m = MainView::inst) shop::Show(m->firstPay.get(), false);
}

}  // namespace qv
