#pragma once
// UIFirstPay: the first-purchase pack screen (row 501): diamonds, coins and
// one piece of equipment, bought once. Its main-menu button goes for good
// once bought. Shown while the store is not ready, it asks the store for its
// products (as the shop does), so its pay button is not left saying that
// products are loading while nothing loads them.
// Lifetime: one screen under the main menu (`inst` while it exists).
// Threading: main thread only.
#include "platform/core/fields.h"

namespace qv {

class UIFirstPay : public Component {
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
    static void OnBuyResult(bool succ);
};

}  // namespace qv
