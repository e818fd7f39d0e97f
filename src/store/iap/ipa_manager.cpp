/*
 * Checks each purchase request against the store's readiness and the time since the last accepted
 * one, then passes it to the derived store through _buy. The outcome comes back separately,
 * through OnBuyResult on the product objects.
 */
#include "store/iap/ipa_manager.h"

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/io/md5.h"
#include "shell/text/ctt.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_net_waiting.h"

namespace qv {

IPAManager* IPAManager::inst = nullptr;

IPAManager::IPAManager() {
    inst = this;
}
IPAManager::~IPAManager() {
    if (inst == this) inst = nullptr;
}

void IPAManager::buy(ShopSku* sku, uint32_t goodId) {
    if (!sku) return;
    if (!CanBill) {
        UIErrorTip::onErrTip(ctt::billing());
        return;
    }
    const double now = Engine::Get().clock().realtimeSinceStartup();
    // After a request accepted at 10.0, one at 10.6 is refused and one at 11.0 passes. A refusal
    // leaves pret alone, so repeated taps do not extend the wait.
    if (now - pret < kMinInterval) {
        UIErrorTip::onErrTip(ctt::optoomuch());
        return;
    }
    pret = now;
    // The overlay must go up before _buy, because EditorStore hides it and reports the result
    // inside that call.
    UINetWaiting::Show(-1, ctt::purchasing(), 0);
    _buy(sku, goodId);
}

const IPAManager::ProductDetail* IPAManager::getProductDetail(const std::string& pid) const {
    auto it = mProductsDetail.find(pid);
    return it == mProductsDetail.end() ? nullptr : &it->second;
}

std::string IPAManager::GenerateMD5(const std::string& txt) {
    const auto d = io::Md5Of(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(txt.data()), txt.size()));
    std::string out;
    char b[3];
    for (uint8_t x : d) {
        std::snprintf(b, sizeof b, "%02x", x);
        out += b;
    }
    return out;
}

}  // namespace qv
