#pragma once
// NoBillingStore: the store outside development mode while no real store is
// attached. It answers the product request at once without becoming ready:
// the shop stops waiting (its diamond offers still work), and every
// real-money purchase is refused with the "billing" tip, nothing granted.
// Lifetime and threading: as IPAManager.
#include "store/iap/ipa_manager.h"

namespace qv {

class NoBillingStore : public IPAManager {
  public:
    QV_COMPONENT(NoBillingStore)
    void requestProducts() override { productsAnswered = true; }
};

}  // namespace qv
