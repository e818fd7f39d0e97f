#include "store/shop/ui_shop.h"

#include "shell/sound_out.h"
#include "shell/text/ctt.h"
#include "store/iap/ipa_manager.h"
#include "store/shop/shop_util.h"
#include "store/shop/tbox_libao_mat.h"
#include "ui/notices/ui_net_waiting.h"

namespace qv {

UIShop* UIShop::inst = nullptr;

namespace {
constexpr int kLoaderTag = 8204, kMatTag = 8205;
GameObject* LoaderPanel(const Ref<GameObject>& text) {
    GameObject* t = text.get();
    return t && t->parent() ? t->parent() : t;
}
}  // namespace

UIShop::UIShop() {
    inst = this;
}
UIShop::~UIShop() {
    if (inst == this) inst = nullptr;
}

void UIShop::Fields(FieldVisitor& v) {
    v.Field("ProductsLoader", ProductsLoader);
    v.Field("ScrollbarVertical", ScrollbarVertical);
}

void UIShop::OnEnable() {
    sound::Page();
    if (TBoxLiBaoMat* m = TBoxLiBaoMat::inst) m->on_shop_view_enable();
    InvokeRepeating(
        [] {
            if (TBoxLiBaoMat* m = TBoxLiBaoMat::inst) m->Check();
        },
        1, 1, kMatTag);
    IPAManager* store = IPAManager::inst;
    if (IPAManager::Answered()) {
        shop::Show(LoaderPanel(ProductsLoader), false);
        return;
    }
    if (store) store->requestProducts();
    shop::Show(LoaderPanel(ProductsLoader), true);
    points = 0;
    shop::SetText(ProductsLoader.get(), ctt::ProductsRequesting());
    InvokeRepeating([this] { LoaderTick(); }, 0.3f, 0.3f, kLoaderTag);
}

void UIShop::LoaderTick() {
    if (IPAManager::Answered()) {
        shop::Show(LoaderPanel(ProductsLoader), false);
        CancelInvoke(kLoaderTag);
        ProductRegistry::RefreshProductUI();
        return;
    }
    points += 1;
    shop::SetText(ProductsLoader.get(),
                  ctt::ProductsRequesting() + std::string(size_t(points), '.'));
    if (points >= 5) points = 0;
}

void UIShop::OnDisable() {
    if (TBoxLiBaoMat* m = TBoxLiBaoMat::inst) m->on_shop_view_disable();
    UINetWaiting::Hide();
    CancelInvoke(kLoaderTag);
    CancelInvoke(kMatTag);
}

}  // namespace qv
