#pragma once
// UIFirstPay: the first-purchase pack screen (row 501): diamonds, coins and
// one piece of equipment, bought once. Its main-menu button goes for good
// once bought. Shown while the store is not ready, it asks the store for its
// products (as the shop does), so its pay button is not left saying that
// products are loading while nothing loads them. The pay button shows the
// pack's price as the shop's products do (the store's text once it gives
// one), and a press where the store cannot sell says so as the shop does.
// Lifetime: one screen under the main menu (`inst` while it exists).
// Threading: main thread only.
#include "platform/core/field_visitor.h"
#include "store/iap/shop_sku.h"

namespace qv {

class UIFirstPay : public Component, public ProductUI {
  public:
    QV_COMPONENT(UIFirstPay)
    static UIFirstPay* inst;
    Ref<GameObject> diamondNum, coinNum, equipSlot, btnPay, btnClose;
    UIFirstPay();
    ~UIFirstPay() override;
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void OnPay();
    // Draws the price on the pay button.
    void RefreshUI() override;
    static void OnBuyResult(bool succ);
};

}  // namespace qv
