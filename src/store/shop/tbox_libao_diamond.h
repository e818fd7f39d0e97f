#pragma once
// TBoxLiBaoDiamond: the one-time diamond pack (row 402). Hidden once bought.
// Lifetime: a widget of the shop screen (`inst` while it exists).
// Threading: main thread only.
#include "platform/core/field_visitor.h"
#include "store/shop/store_rows.h"

namespace qv {

class TBoxLiBaoDiamond : public Component, public ProductUI {
  public:
    QV_COMPONENT(TBoxLiBaoDiamond)
    static TBoxLiBaoDiamond* inst;
    Ref<GameObject> needRMB, desc;
    TBoxLiBaoDiamond();
    ~TBoxLiBaoDiamond() override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void RefreshUI() override;
    static void OnBuyResult(bool succ);

  private:
    bool drawn_ = false;
};

}  // namespace qv
