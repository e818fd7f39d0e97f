#pragma once
// UIBuyTiLi: the buy-stamina screen: "l/b" buys "a1" stamina for "a2"
// diamonds, "r/b" gives "a3" stamina for a watched ad, "c" closes. Both
// grants may exceed the cap. `sdata` is row 100 of the "tboxes" table
// (the stamina settings), checked at load.
// Lifetime: one screen under the main menu (`inst` while it exists); sdata
// is static, replaced at each table load. Threading: main thread only.
#include <memory>

#include "platform/core/field_visitor.h"
#include "shell/tables/sd_table.h"

namespace qv {

class UIBuyTiLi : public Component {
  public:
    QV_COMPONENT(UIBuyTiLi)
    static UIBuyTiLi* inst;
    static constexpr int32_t id = 100;
    static std::unique_ptr<SdRecord> sdata;
    bool inited = false;

    // Takes row 100 of a loaded "tboxes" table. Throws CellError when a
    // setting is not a whole number within 0..kMaxAmount, the cap is below 1
    // or the interval is 0 or less; the settings are absent when the row is.
    static void Load(const SdTable& tboxes);
    static int TiliMax();

    UIBuyTiLi();
    ~UIBuyTiLi() override;
    void OnEnable() override;
    // The two purchases: true when stamina was granted.
    static bool BuyWithDiamonds();
    static void BuyWithAd();
};

}  // namespace qv
