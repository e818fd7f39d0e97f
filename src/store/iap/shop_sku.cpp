/*
 * Keeps the lists that link store product ids to product objects and price widgets. allSkus and
 * allSkusObj run in parallel: entry i of one belongs to entry i of the other, so each change must
 * touch both. Widgets join and leave on their own, and RefreshProductUI redraws them.
 */
#include "store/iap/shop_sku.h"

#include <algorithm>

#include "platform/ui/text.h"
#include "shell/tables/cell_parsers.h"
#include "store/iap/ipa_manager.h"

namespace qv {

std::vector<std::string> ProductRegistry::allSkus;
std::vector<ShopSku*> ProductRegistry::allSkusObj;
std::vector<ProductUI*> ProductRegistry::ProductsUIs;

ShopSku::~ShopSku() {
    auto& objs = ProductRegistry::allSkusObj;
    for (size_t i = 0; i < objs.size(); ++i)
        if (objs[i] == this) {
            // The same index goes from both lists to keep them paired. After ClearAllSkus nothing
            // matches, so destroying a replaced product changes nothing.
            objs.erase(objs.begin() + long(i));
            ProductRegistry::allSkus.erase(ProductRegistry::allSkus.begin() + long(i));
            break;
        }
}

void ShopSku::sread(const SdRecord& r) {
    sku = r.Get("iid");
    // Register compares and stores p->sku, so the id must be set before this call.
    ProductRegistry::Register(this);
    Util::parser(rmb, "rmb", r);
    title = r.Get("title");
}

void ProductRegistry::ClearAllSkus() {
    allSkus.clear();
    allSkusObj.clear();
}

void ProductRegistry::Register(ShopSku* p) {
    if (!p || std::find(allSkus.begin(), allSkus.end(), p->sku) != allSkus.end()) return;
    allSkus.push_back(p->sku);
    allSkusObj.push_back(p);
}

void ProductRegistry::RefreshProductUI() {
    // The copy keeps the loop valid while the list changes. The lookup skips a widget removed by
    // an earlier redraw, and one added meanwhile waits for the next refresh.
    const auto list = ProductsUIs;  // a redraw may add or remove widgets
    for (ProductUI* ui : list)
        if (std::find(ProductsUIs.begin(), ProductsUIs.end(), ui) != ProductsUIs.end())
            ui->RefreshUI();
}

void ProductRegistry::AddUI(ProductUI* ui) {
    if (std::find(ProductsUIs.begin(), ProductsUIs.end(), ui) == ProductsUIs.end())
        ProductsUIs.push_back(ui);
}

void ProductRegistry::RemoveUI(ProductUI* ui) {
    std::erase(ProductsUIs, ui);
}

std::string ProductRegistry::PriceText(const ShopSku& p) {
    if (IPAManager* m = IPAManager::inst)
        if (const auto* d = m->getProductDetail(p.sku)) return d->price;
    return "¥" + std::to_string(p.rmb);
}

void ProductRegistry::showPrice(const ShopSku& p, Text* text) {
    if (text) text->SetText(PriceText(p));
}

}  // namespace qv
