/*
 * Offers the material pack again after each cooldown. Available compares the stored purchase time
 * with the clock, Check turns the answer into CanBuy and the widget's visibility, and the tap
 * handler relies on CanBuy. OnBuyResult fills the bag and then stores the new purchase time, which
 * starts the next cooldown.
 */
#include "store/shop/tbox_libao_mat.h"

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

TBoxLiBaoMat* TBoxLiBaoMat::inst = nullptr;

TBoxLiBaoMat::TBoxLiBaoMat() {
    inst = this;
}
TBoxLiBaoMat::~TBoxLiBaoMat() {
    if (inst == this) inst = nullptr;
    ProductRegistry::RemoveUI(this);
}

void TBoxLiBaoMat::Fields(FieldVisitor& v) {
    v.Field("rmb", rmb);
    v.Field("desc", desc);
    v.Field("slot1", slot1);
    v.Field("slot2", slot2);
    v.Field("slot3", slot3);
    v.Field("slot4", slot4);
}

bool TBoxLiBaoMat::Available() {
    const LiBaoMatSD* p = StoreRows::libaoMat.get();
    if (!p || !Role::ssd) return false;
    // The sum is made in 64 bits so that a late time plus the cooldown can't wrap. With a purchase
    // at 100000 and a 24-hour cooldown, ready is 186400 and the pack returns at 186401, because
    // the comparison is strict.
    const uint64_t ready = uint64_t(Role::ssd->mLiBaoMat.PreChargeTime) + shop::HoursToSec(p->rt_h);
    return ready < shop::Now();
}

void TBoxLiBaoMat::Check() {
    CanBuy = Available();
    shop::Show(gameObject(), CanBuy);
    // The first draw waits until the pack can be bought; later checks only show or hide the
    // widget.
    if (CanBuy && !drawn_) RefreshUI();
}

void TBoxLiBaoMat::on_shop_view_enable() {
    ProductRegistry::AddUI(this);
    Check();
}

// The widget may be hidden, so the shop's own object repeats the check.
void TBoxLiBaoMat::on_shop_view_disable() {}

void TBoxLiBaoMat::RefreshUI() {
    const LiBaoMatSD* p = StoreRows::libaoMat.get();
    if (!p) return;
    drawn_ = true;
    shop::SetText(rmb.get(), "¥" + std::to_string(p->nm));
    shop::SetText(desc.get(), shop::Lines(p->desc));
    const Ref<GameObject>* slots[] = {&slot1, &slot2, &slot3, &slot4};
    for (int i = 0; i < 4; ++i) {
        GameObject* s = slots[i]->get();
        if (!s) continue;
        const int32_t id = p->m[size_t(i)];
        // Id 0 marks an empty slot: it is hidden here, and OnBuyResult skips it when granting.
        shop::Show(s, id != 0);
        if (auto* img =
                id ? (s->Find("item") ? s->Find("item")->GetComponent<Image>() : nullptr) : nullptr)
            img->SetSprite(shop::MaterialIcon(id));
    }
    shop::OnTap(gameObject(), [this] {
        LiBaoMatSD* row = StoreRows::libaoMat.get();
        if (row && CanBuy && IPAManager::inst && shop::BagTakes(0, {row->m.begin(), row->m.end()}))
            IPAManager::inst->buy(row, 0);
    });
    if (GameObject* t = rmb.get()) ProductRegistry::showPrice(*p, t->GetComponent<Text>());
}

void TBoxLiBaoMat::OnBuyResult(bool succ) {
    const LiBaoMatSD* p = StoreRows::libaoMat.get();
    if (!succ || !p || !Role::ssd || !Role::bag) return;
    if (!shop::BagTakes(0, {p->m.begin(), p->m.end()})) {
        log::Error("material pack: the bag has no place for its materials; nothing granted");
        return;
    }
    // Cleared before the grant, so a tap can't start another purchase until Check finds the pack
    // available again.
    if (inst) inst->CanBuy = false;
    std::vector<UIMsgBox::ItemBoxC> lines;
    for (int32_t id : p->m) {
        if (id == 0) continue;
        // Each used slot gives the same amount, `mc`; an id found in two slots is added twice.
        Role::bag->AddItem2bag(id, p->mc);
        lines.push_back({"m", id, p->mc});
    }
    Role::SaveBagBeforeProfile();
    // Reached only after a grant, so a full bag does not start the cooldown.
    Role::ssd->mLiBaoMat.PreChargeTime = shop::Now();
    Role::ssd->mLiBaoMat.ondirty();
    if (inst) inst->gameObject()->SetActive(false);
    UIMsgBox::ShowGetItemsBox(lines);
    DataReport::RbLiBaoMaterial(true);
}

}  // namespace qv
