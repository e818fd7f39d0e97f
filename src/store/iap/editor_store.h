#pragma once
// EditorStore: the development-mode store. It is ready once products are
// requested (it reports no details) and completes every purchase at once,
// successfully, with no payment step.
// Lifetime and threading: as IPAManager.
#include "store/iap/ipa_manager.h"

namespace qv {

class EditorStore : public IPAManager {
  public:
    QV_COMPONENT(EditorStore)
    void requestProducts() override {
        CanBill = true;
        productsAnswered = true;
    }

  protected:
    void _buy(ShopSku* sku, uint32_t goodsId) override;
};

}  // namespace qv
