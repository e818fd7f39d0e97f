#pragma once
// UIChargeDiamond: the coin-to-diamond exchange. Five steps per period, each
// after its own cooldown since the last exchange; the period (step 0's
// hours) is measured from the last exchange, after which the steps start
// again. A clock set back before the last exchange disables the button.
// Lifetime: a widget of the shop screen, refreshed every second while shown.
// Threading: main thread only.
#include "platform/core/field_visitor.h"

namespace qv {

class UIChargeDiamond : public Component {
  public:
    QV_COMPONENT(UIChargeDiamond)
    Ref<GameObject> btnCharge, coin, diamond, cd, remainTimes, cd_per_times;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();
    // The exchange button: true when an exchange was made.
    bool Charge();
};

}  // namespace qv
