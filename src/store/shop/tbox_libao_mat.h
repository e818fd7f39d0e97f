#pragma once
// TBoxLiBaoMat: the material pack (row 404), on offer again `rt_h` hours
// after each purchase. The shop checks its availability when it opens and
// every second while open; the widget is shown exactly while it can be
// bought.
// Lifetime: a widget of the shop screen (`inst` while it exists).
// Threading: main thread only.
#include "platform/core/field_visitor.h"
#include "store/shop/store_rows.h"

namespace qv {

class TBoxLiBaoMat : public Component, public ProductUI {
  public:
    QV_COMPONENT(TBoxLiBaoMat)
    static TBoxLiBaoMat* inst;
    Ref<GameObject> rmb, desc, slot1, slot2, slot3, slot4;
    bool CanBuy = false;
    TBoxLiBaoMat();
    ~TBoxLiBaoMat() override;
    void Fields(FieldVisitor& v) override;
    void RefreshUI() override;
    void on_shop_view_enable();
    void on_shop_view_disable();
    // Available now: the last purchase plus the cooldown is in the past.
    static bool Available();
    void Check();
    static void OnBuyResult(bool succ);

  private:
    bool drawn_ = false;
};

}  // namespace qv
