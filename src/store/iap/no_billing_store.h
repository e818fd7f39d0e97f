#pragma once
// NoBillingStore: the store outside development mode while no real store is
// attached. It never becomes ready, so every purchase is refused with the
// "billing" tip and nothing is granted.
// Lifetime and threading: as IPAManager.
#include "store/iap/ipa_manager.h"

namespace qv {

class NoBillingStore : public IPAManager {
  public:
    QV_COMPONENT(NoBillingStore)
    void requestProducts() override {}
};

}  // namespace qv
