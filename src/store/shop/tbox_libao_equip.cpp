/*
 * Offers the one-time equipment pack and grants its pieces. OnEnable registers the widget for
 * product updates, hides it when the profile already counts a purchase, and otherwise lets
 * RefreshUI draw the row and set the tap handler that starts the purchase. OnBuyResult is static
 * and works from the table row, the profile and the bag, so a purchase is granted even when no
 * widget exists.
 */
#include "store/shop/tbox_libao_equip.h"

#include "persist/bag/baggage_pd.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/analytics/data_report.h"
#include "store/iap/ipa_manager.h"
#include "store/shop/shop_util.h"
#include "ui/notices/ui_msg_box.h"

namespace qv {

TBoxLiBaoEquip* TBoxLiBaoEquip::inst = nullptr;

TBoxLiBaoEquip::TBoxLiBaoEquip() {
    inst = this;
}
TBoxLiBaoEquip::~TBoxLiBaoEquip() {
    // A newer widget may have taken over `inst`, and it must keep it.
    if (inst == this) inst = nullptr;
    ProductRegistry::RemoveUI(this);
}

void TBoxLiBaoEquip::Fields(FieldVisitor& v) {
    v.Field("needRMB", needRMB);
    v.Field("desc", desc);
    v.Field("slot1", slot1);
    v.Field("slot2", slot2);
    v.Field("slot3", slot3);
    v.Field("slot4", slot4);
}

void TBoxLiBaoEquip::OnEnable() {
    ProductRegistry::AddUI(this);
    if (Role::ssd && Role::ssd->mLiBaoEquip.ChargeTimes != 0) {
        gameObject()->SetActive(false);
        return;
    }
    // drawn_ stays false while the row is missing, so the next enable tries again.
    if (!drawn_) RefreshUI();
}

void TBoxLiBaoEquip::RefreshUI() {
    const LiBaoEquipSD* p = StoreRows::libaoEquip.get();
    if (!p) return;
    drawn_ = true;
    shop::SetText(needRMB.get(), "¥" + std::to_string(p->nm));
    shop::SetText(desc.get(), shop::Lines(p->desc));
    const Ref<GameObject>* slots[] = {&slot1, &slot2, &slot3, &slot4};
    for (int i = 0; i < 4; ++i)
        if (auto* img = slots[i]->get() ? slots[i]->get()->GetComponent<Image>() : nullptr)
            img->SetSprite(shop::EquipIcon(p->e[size_t(i)]));
    shop::OnTap(gameObject(), [] {
        // The row is looked up at each tap, not captured, so the handler holds no pointer to a row
        // that has since been replaced.
        LiBaoEquipSD* row = StoreRows::libaoEquip.get();
        if (row && IPAManager::inst && Role::ssd && Role::ssd->mLiBaoEquip.ChargeTimes == 0 &&
            shop::BagTakes(int(row->e.size())))
            IPAManager::inst->buy(row, 0);
    });
    if (GameObject* t = needRMB.get()) ProductRegistry::showPrice(*p, t->GetComponent<Text>());
}

void TBoxLiBaoEquip::OnBuyResult(bool succ) {
    const LiBaoEquipSD* p = StoreRows::libaoEquip.get();
    if (!succ || !p || !Role::ssd || !Role::bag) return;
    // All or nothing: the bag takes every piece, or nothing is granted.
    if (!shop::BagTakes(int(p->e.size()))) {
        log::Error("equipment pack: the bag has no place for its pieces; nothing granted");
        return;
    }
    std::vector<UIMsgBox::ItemBoxC> lines;
    for (int32_t id : p->e) {
        Role::bag->Add2bag(std::make_shared<dbEquip>(id, 0));
        lines.push_back({"e", id, 1});
    }
    // Runs once the pieces are in the bag and before the count that hides the pack for good goes
    // up.
    Role::SaveBagBeforeProfile();
    Role::ssd->mLiBaoEquip.ChargeTimes += 1;
    Role::ssd->mLiBaoEquip.ondirty();
    if (inst) inst->gameObject()->SetActive(false);
    UIMsgBox::ShowGetItemsBox(lines);
    DataReport::RbLiBaoEquip(true);
}

}  // namespace qv
