#pragma once
// TBoxLiBaoYueKa: the monthly card (row 401). Bought for `tiBuyYueKa`
// hours; while it runs the player claims `dcp` diamonds every
// `tiRecvDiamond` hours and collects more coins in levels. A first purchase
// makes a claim due at once.
// Lifetime: a widget of the shop screen (`inst` while it exists), updated
// every 1.01 s while shown. Threading: main thread only.
#include "platform/core/field_visitor.h"
#include "store/shop/store_rows.h"

namespace qv {

class TBoxLiBaoYueKa : public Component, public ProductUI {
  public:
    QV_COMPONENT(TBoxLiBaoYueKa)
    static TBoxLiBaoYueKa* inst;
    Ref<GameObject> rmb, desc, cd, btnRecvDiamond;
    bool CanBuyYueKa = false, CanRecvDiamond = false;
    TBoxLiBaoYueKa();
    ~TBoxLiBaoYueKa() override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void RefreshUI() override;
    void UpdateState();
    // The card's tap and the claim button.
    void OnTapCard();
    bool Claim();

    // The card is running now.
    static bool IfChargedMonthCard();
    // The level coin multiplier while the card runs, else 1.
    static float CoinTimes();
    static void OnBuyResult(bool succ);

  private:
    void Draw();
    bool drawn_ = false;
};

}  // namespace qv
