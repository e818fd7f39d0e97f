#pragma once
// TBoxLiBaoEquip: the one-time equipment pack (row 403): four pieces into
// the bag, then the received-items panel. Hidden once bought.
// Lifetime: a widget of the shop screen (`inst` while it exists).
// Threading: main thread only.
#include "platform/core/field_visitor.h"
#include "store/shop/store_rows.h"

namespace qv {

class TBoxLiBaoEquip : public Component, public ProductUI {
  public:
    QV_COMPONENT(TBoxLiBaoEquip)
    static TBoxLiBaoEquip* inst;
    Ref<GameObject> needRMB, desc, slot1, slot2, slot3, slot4;
    TBoxLiBaoEquip();
    ~TBoxLiBaoEquip() override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void RefreshUI() override;
    static void OnBuyResult(bool succ);

  private:
    bool drawn_ = false;
};

}  // namespace qv
