#pragma once
// UIShop: the shop page. Opening it asks a store that is not ready for its
// products and shows the loader panel with animated dots until the store is
// ready, then redraws every product widget. It also runs the material
// pack's availability check every second while open. After a language
// change it draws its product texts again from the reloaded tables, shown
// or not (a hidden page would keep the old texts when it comes back).
// Lifetime: one page of the main menu (`inst` while it exists); its
// language listener goes with it.
// Threading: main thread only.
#include "platform/core/field_visitor.h"
#include "platform/core/signal.h"
#include "store/iap/shop_sku.h"

namespace qv {

class UIShop : public Component {
  public:
    QV_COMPONENT(UIShop)
    using shopsku = ShopSku;
    static UIShop* inst;
    Ref<GameObject> ProductsLoader, ScrollbarVertical;
    int points = 0;
    UIShop();
    ~UIShop() override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LoaderTick();
    // Draws every product, bundle and exchange text of the page again.
    void Relabel();

  private:
    Connection languageChanged_;
};

}  // namespace qv
