/*
 * Runs the shop page while it is open. OnEnable starts the material pack's check and, if the store
 * has not answered, requests the products and starts LoaderTick, which animates the waiting text.
 * Once IPAManager::Answered() is true, LoaderTick hides the panel, stops itself and has the
 * product widgets redrawn. OnDisable cancels both timers by tag, and the language listener lives
 * from Awake to OnDestroy.
 */
#include "store/shop/ui_shop.h"

#include <vector>

#include "shell/sound_out.h"
#include "shell/text/ctt.h"
#include "shell/text/ui_setting.h"
#include "store/iap/ipa_manager.h"
#include "store/shop/shop_util.h"
#include "store/shop/tbox_coin.h"
#include "store/shop/tbox_libao_mat.h"
#include "store/shop/ui_charge_diamond.h"
#include "ui/notices/ui_net_waiting.h"

namespace qv {

UIShop* UIShop::inst = nullptr;

namespace {
constexpr int kLoaderTag = 8204, kMatTag = 8205;
// The text's parent is taken as the panel, so the frame goes with the text; without a parent, the
// text object itself is used.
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

void UIShop::Awake() {
    languageChanged_ = UISetting::ListenLanguage([this] { Relabel(); });
}

void UIShop::OnDestroy() {
    languageChanged_.Disconnect();
}

void UIShop::Relabel() {
    // The price widgets (diamonds, monthly card, packs) that have drawn.
    ProductRegistry::RefreshProductUI();
    std::vector<TBoxCoin*> coins;
    // The true argument includes inactive children, which a hidden page needs.
    gameObject()->GetComponentsInChildren(coins, true);
    for (TBoxCoin* c : coins) c->Draw();
    std::vector<UIChargeDiamond*> exchange;
    gameObject()->GetComponentsInChildren(exchange, true);
    for (UIChargeDiamond* e : exchange) e->Refresh();
    if (!IPAManager::Answered())
        shop::SetText(ProductsLoader.get(),
                      ctt::ProductsRequesting() + std::string(size_t(points), '.'));
}

void UIShop::OnEnable() {
    sound::Page();
    if (TBoxLiBaoMat* m = TBoxLiBaoMat::inst) m->on_shop_view_enable();
    // Started before the early return below, so it runs whether or not the store has answered.
    // Each tick reads `inst` again, because the pack's widget may be gone by then.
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
    // Reset after the text is set, so the dots run from 1 to 5 and then start again at 1.
    if (points >= 5) points = 0;
}

void UIShop::OnDisable() {
    if (TBoxLiBaoMat* m = TBoxLiBaoMat::inst) m->on_shop_view_disable();
    UINetWaiting::Hide();
    CancelInvoke(kLoaderTag);
    CancelInvoke(kMatTag);
}

}  // namespace qv
