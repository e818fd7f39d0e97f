#pragma once
// TBoxDiamond: a diamond bundle of the shop (idx 0..5, rows 301-306):
// text "n" the diamonds, "m" the price; a tap buys it. A successful purchase
// adds the diamonds and shows the purchase message.
// Lifetime: a widget of the shop screen. Threading: main thread only.
#include "platform/core/field_visitor.h"
#include "store/shop/store_rows.h"

namespace qv {

class TBoxDiamond : public Component, public ProductUI {
  public:
    QV_COMPONENT(TBoxDiamond)
    using sdata = TBoxDiamondSD;
    int idx = 0;
    void Fields(FieldVisitor& v) override { v.Field("idx", idx); }
    void Awake() override;
    void OnDestroy() override;
    void Start() override { RefreshUI(); }
    void RefreshUI() override;
    // The purchase result of bundle `p`.
    static void Bought(const sdata& p, bool succ);
    static const sdata* Row(int idx);
};

}  // namespace qv
