#pragma once
// TBoxCoin: a coin bundle bought with diamonds (idx 0..2, rows 201-203):
// texts "gc" coins, "desc", "nd" the diamond price. Too few diamonds gives
// error code 13 (on the main menu: the buy-diamonds prompt).
// Lifetime: a widget of the shop screen. Threading: main thread only.
#include "platform/core/field_visitor.h"

namespace qv {

class TBoxCoin : public Component {
  public:
    QV_COMPONENT(TBoxCoin)
    int idx = 0;
    void Fields(FieldVisitor& v) override { v.Field("idx", idx); }
    void Start() override { Draw(); }
    // The bundle's texts from its row, and its tap.
    void Draw();
    // The tap: true when the bundle was bought.
    static bool Buy(int idx);
};

}  // namespace qv
