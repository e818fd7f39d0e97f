#include "store/iap/editor_store.h"

#include "store/iap/shop_sku.h"
#include "ui/notices/ui_net_waiting.h"

namespace qv {

void EditorStore::_buy(ShopSku* sku, uint32_t goodsId) {
    (void)goodsId;
    UINetWaiting::Hide();
    const std::string id = sku->sku;  // a result may replace the registry
    const auto objs = ProductRegistry::allSkusObj;
    for (ShopSku* p : objs)
        if (p->sku == id) p->OnBuyResult(true, 0);
}

}  // namespace qv
