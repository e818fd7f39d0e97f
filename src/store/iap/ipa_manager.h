#pragma once
// IPAManager: the store interface every real-money purchase goes through.
// buy() refuses while the store is not ready (tip "billing") and within one
// second of the last accepted request (tip "optoomuch"); otherwise it shows
// the waiting overlay and hands the request to the store (_buy). A store
// ends every request by hiding the overlay and calling OnBuyResult on the
// registered product objects with the request's product id.
//
// Stores: EditorStore (development mode: completes at once) and
// NoBillingStore (no store attached: never ready, so nothing is granted
// without a store's verdict). A real store derives from IPAManager, sets
// CanBill when ready and may report ProductDetail entries.
//
// Lifetime: one store component on the "Pay" object, kept across scene
// loads; `inst` is set in the constructor. Threading: main thread only; a
// store completing later must call back on the main thread.
#include <cstdint>
#include <map>
#include <string>

#include "platform/core/field_visitor.h"

namespace qv {

class ShopSku;

class IPAManager : public Component {
  public:
    static IPAManager* inst;

    struct ProductDetail {
        std::string sku, price, currencyCode;
        int priceValue = 0;
        std::string title, desc;
    };
    std::map<std::string, ProductDetail> mProductsDetail;
    double pret = 0;  // real time of the last accepted request
    bool CanBill = false;
    // The store has answered the product request (ready or not): the shop
    // stops waiting for it.
    bool productsAnswered = false;

    static constexpr double kMinInterval = 1.0;

    IPAManager();
    ~IPAManager() override;

    void buy(ShopSku* sku, uint32_t goodId);
    virtual void requestProducts() {}
    const ProductDetail* getProductDetail(const std::string& pid) const;
    static std::string GenerateMD5(const std::string& txt);
    static bool Ready() { return inst && inst->CanBill; }
    static bool Answered() { return inst && (inst->CanBill || inst->productsAnswered); }

  protected:
    virtual void _buy(ShopSku* sku, uint32_t goodsId) {
        (void)sku;
        (void)goodsId;
    }
};

}  // namespace qv
