#pragma once
// ShopSku (the game calls it UIShop::shopsku): the base of every real-money
// product, read from a row of the "tboxes" table. The store reports a
// purchase to every registered product object with the bought product id;
// the product's OnBuyResult grants the goods.
//
// ProductRegistry: the distinct store product ids in registration order
// (`allSkus`), the first product object of each id (`allSkusObj`), and the
// product widgets that redraw once prices are known (`ProductsUIs`).
//
// Lifetime: product objects are owned by the table holders that read them
// (StoreRows); the registry only points at them and is emptied before every
// "tboxes" load, so it never outlives them. Widgets remove themselves from
// ProductsUIs when destroyed. Threading: main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/tables/sd_table.h"

namespace qv {

class Text;

class ShopSku {
  public:
    virtual ~ShopSku();
    std::string sku;    // store product id
    int32_t rmb = 0;    // list price in yuan
    std::string title;  // product title
    virtual void OnBuyResult(bool succ, uint32_t goodsId) {
        (void)succ;
        (void)goodsId;
    }
    // Reads "iid" (this build sells as the editor's store does), "rmb" and
    // "title", and registers the product.
    void sread(const SdRecord& r);
};

// A widget that shows a product's price.
class ProductUI {
  public:
    virtual ~ProductUI() = default;
    virtual void RefreshUI() = 0;
};

class ProductRegistry {
  public:
    static std::vector<std::string> allSkus;
    static std::vector<ShopSku*> allSkusObj;
    static std::vector<ProductUI*> ProductsUIs;

    static void ClearAllSkus();
    // Registers `p` unless its id is registered already (a later product
    // with the same id never receives results).
    static void Register(ShopSku* p);
    static void RefreshProductUI();
    static void AddUI(ProductUI* ui);
    static void RemoveUI(ProductUI* ui);
    // The price text: the store's reported price when there is one, else
    // "¥" followed by the list price.
    static std::string PriceText(const ShopSku& p);
    static void showPrice(const ShopSku& p, Text* text);
};

}  // namespace qv
