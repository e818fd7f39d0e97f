/*
 * Creates the one store object that purchases go through, choosing its component by development
 * mode and keeping it across scene loads.
 */
#include "store/iap/channel.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "store/iap/editor_store.h"
#include "store/iap/no_billing_store.h"

namespace qv {

Channel* Channel::inst = nullptr;

Channel::Channel() {
    inst = this;
}
Channel::~Channel() {
    if (inst == this) inst = nullptr;
}

void Channel::IPAInit() {
    // A second call keeps the existing store, because a new one would take over IPAManager::inst
    // in its constructor.
    if (IPAManager::inst) return;  // one store per run
    Engine& e = Engine::Get();
    GameObject* pay = e.Create("Pay");
    if (paths::DevMode()) {
        pay->AddComponent<EditorStore>();
    } else {
        pay->AddComponent<NoBillingStore>();
        log::Info("store: no billing outside development mode");
    }
    e.DontDestroyOnLoad(pay);
}

}  // namespace qv
