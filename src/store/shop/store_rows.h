#pragma once
// The shop's rows of the "tboxes" table: coin bundles (201-203), the
// coin-to-diamond exchange steps (105-109), diamond bundles (301-306), the
// monthly card (401), the diamond, equipment and material packs (402-404),
// the first-purchase pack (501) and the activity prices (601-604).
//
// Load checks everything where it is read: every row must be there; every
// count, price and grant is a whole number within 0..kMaxAmount, hours are
// not negative, every equipment and material a pack grants exists, every
// product has a non-empty store product id not used by another product. A
// missing row throws TableError and nothing of the table is kept (the
// previous rows stay); a row with a bad cell is reported and left out (its
// product is not sold: its pointer is null, a coin bundle's `ok` false).
// The activity price products are kept across loads and registered again.
//
// Lifetime: static holders, replaced by each load. Threading: main thread.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "shell/tables/sd_table.h"
#include "store/iap/shop_sku.h"

namespace qv {

struct TBoxCoinSD {
    int32_t gc = 0, nd = 0;
    std::string desc;
    bool ok = false;  // false for a row left out (not sold)
};
struct ChargeStepSD {
    int32_t coin = 0, diamond = 0;
    float hour = 0;
    int32_t cdpt = 0;
};
struct ChargeDiamondSD {
    static constexpr int times = 5;
    std::array<ChargeStepSD, times> data;
};
struct TBoxDiamondSD : ShopSku {
    int32_t gd = 0, nm = 0, rt_idx = 0;
    void OnBuyResult(bool succ, uint32_t goodsId) override;
};
struct YueKaSD : ShopSku {
    int32_t nm = 0, dcp = 0;
    float lvlGetCoinTwice = 1, lvlGetSkillExpTwice = 1, tlLvlGetTwice = 1;
    float tiRecvDiamond = 24, tiBuyYueKa = 720;
    std::string desc;
    void OnBuyResult(bool succ, uint32_t goodsId) override;
};
struct LiBaoDiamondSD : ShopSku {
    int32_t gd = 0, nm = 0;
    std::string desc;
    void OnBuyResult(bool succ, uint32_t goodsId) override;
};
struct LiBaoEquipSD : ShopSku {
    int32_t nm = 0;
    std::array<int32_t, 4> e{};
    std::string desc;
    void OnBuyResult(bool succ, uint32_t goodsId) override;
};
struct LiBaoMatSD : ShopSku {
    int32_t nm = 0, mc = 0;
    std::array<int32_t, 4> m{};
    float rt_h = 0;
    std::string desc;
    void OnBuyResult(bool succ, uint32_t goodsId) override;
};
struct FirstPaySD : ShopSku {
    int32_t gd = 0, coin = 0, equip = 0;
    void OnBuyResult(bool succ, uint32_t goodsId) override;
};
struct ActivityPriceSD : ShopSku {
    void OnBuyResult(bool succ, uint32_t goodsId) override;
};

struct StoreRows {
    static std::array<TBoxCoinSD, 3> coins;
    static std::unique_ptr<ChargeDiamondSD> charge;
    static std::array<std::unique_ptr<TBoxDiamondSD>, 6> diamonds;
    static std::unique_ptr<YueKaSD> yueka;
    static std::unique_ptr<LiBaoDiamondSD> libaoDiamond;
    static std::unique_ptr<LiBaoEquipSD> libaoEquip;
    static std::unique_ptr<LiBaoMatSD> libaoMat;
    static std::unique_ptr<FirstPaySD> firstPay;
    // UIActivityPay's price products by row key.
    static std::map<int32_t, std::unique_ptr<ActivityPriceSD>> activityPrices;

    static void Load(const SdTable& tboxes);
    // Drops everything (tests).
    static void Clear();
    static const ActivityPriceSD* ActivityPrice(uint32_t pid);
};

}  // namespace qv
