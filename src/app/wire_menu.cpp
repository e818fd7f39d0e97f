// The front door: the main menu and chapter map, stamina, the store and the
// shop, bound into start-up and into the screens below them. Everything the
// menu feature wires between subsystems is here.
#include "app/wire_menu.h"

#include <fstream>
#include <sstream>

#include "battle/drops/drop_mgr.h"
#include "battle/run/run_hooks.h"
#include "economy/stamina/register_stamina.h"
#include "economy/stamina/tili_add_timer.h"
#include "economy/stamina/ui_buy_tili.h"
#include "persist/profile/role.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/resources.h"
#include "platform/ui/image.h"
#include "progression/menu/main_view.h"
#include "progression/menu/map_sel_view.h"
#include "progression/menu/map_view.h"
#include "progression/menu/menu_seams.h"
#include "progression/menu/register_menu.h"
#include "shell/main.h"
#include "shell/static_data_mgr.h"
#include "store/activity/ui_activity_pay.h"
#include "store/firstpay/ui_first_pay.h"
#include "store/iap/channel.h"
#include "store/register_store.h"
#include "store/shop/shop_util.h"
#include "store/shop/store_rows.h"
#include "store/shop/tbox_libao_yueka.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_msg_box.h"
#include "ui/touch/register_touch.h"

namespace qv {

namespace {

class MenuOffers : public IMenuOffers {
  public:
    int StaminaCost() override { return TiliAddTimer::DeductPerBattle(); }
    void OpenBuyStamina() override {
        if (UIBuyTiLi* b = UIBuyTiLi::inst) b->gameObject()->SetActive(true);
    }
    void OpenFirstPay() override {
        if (UIFirstPay* f = UIFirstPay::inst) f->gameObject()->SetActive(true);
    }
    void ActivityTimeUpdate() override { UIActivityPay::TimeUpdate(); }
};

// The configuration file shipped with the game, read until the remote
// configuration loader is in: its "active_pays", or none when the file is
// missing or not JSON.
std::optional<Json> BundledActivePays() {
    std::vector<std::string> roots = Resources::Get().Roots();
    if (roots.empty()) {  // the resource store's own default folders
        if (!paths::ResourceDir().empty()) roots.push_back(paths::ResourceDir());
        roots.push_back(paths::ProjectDir() + "/Assets/Game/Resources/");
    }
    for (const std::string& root : roots) {
        std::string dir = root;
        if (!dir.empty() && dir.back() != '/') dir += '/';
        auto bytes = ReadFileBytes(dir + "RemoteConfigs.json");
        if (!bytes) continue;
        Json j = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            log::Error("RemoteConfigs.json is not a JSON object");
            return std::nullopt;
        }
        return j.contains("active_pays") ? j["active_pays"] : Json::array();
    }
    log::Error("RemoteConfigs.json not found");
    return std::nullopt;
}

void IconOf(GameObject* slot, const std::string& sprite) {
    GameObject* item = slot ? slot->Find("item") : nullptr;
    if (auto* img = item ? item->GetComponent<Image>() : nullptr)
        if (!sprite.empty()) img->SetSprite(sprite);
}

}  // namespace

void WireMenu() {
    RegisterMenuComponents();
    RegisterStaminaComponents();
    RegisterStoreComponents();
    RegisterTouchComponents();
    static MenuOffers offers;
    Seam<IMenuOffers>::provide(&offers);

    // One table, two owners: the stamina settings and the shop's rows.
    StaticDataMgr::SetReceiver("tboxes", [](const SdTable& t) {
        UIBuyTiLi::Load(t);
        StoreRows::Load(t);
    });
    Role::hooks.tiliMax = [] { return int32_t(UIBuyTiLi::TiliMax()); };
    static bool changedBound = false;
    if (!changedBound) {
        changedBound = true;
        auto prev = Role::hooks.changed;
        Role::hooks.changed = [prev](Role::Shown what) {
            if (prev) prev(what);
            if (what != Role::Shown::HeroExp)
                if (MainView* m = MainView::inst) m->RefreshTop();
        };
    }

    // Start-up, in its order.
    Main::hooks.hideMainView = [] { MainView::Show(false); };
    Main::hooks.addChannel = [](GameObject* root) {
        Channel* c = root->GetComponent<Channel>();
        if (!c) c = root->AddComponent<Channel>();
        c->AdInit();
    };
    Main::hooks.storeInit = [] {
        if (Channel* c = Channel::inst) c->IPAInit();
    };
    Main::hooks.activityPayInit = [] {
        UIActivityPay::Configure(BundledActivePays());
        UIActivityPay::Init();
    };
    Main::hooks.showMenus = [] {
        MainView::Show(true);
        if (MapView* m = MapView::inst) {
            shop::Show(m->gameObject(), true);
            m->UpdateUI();
        }
    };
    Main::hooks.staminaInit = [] { TiliAddTimer::Init(); };

    // The shared pop-ups.
    UIErrorTip::mainMenuVisible = [] { return MainView::Visible(); };
    UIMsgBox::openBuyDiamonds = [] {
        if (MainView* m = MainView::inst) m->OnBuyDiamond();
    };
    UIMsgBox::drawEquipIcon = [](GameObject* slot, int id) { IconOf(slot, shop::EquipIcon(id)); };
    UIMsgBox::drawMaterialIcon = [](GameObject* slot, int id) {
        IconOf(slot, shop::MaterialIcon(id));
    };

    // The level run: back to the menu, the boosted entry, the monthly card.
    RunHooks::showMenu = [](bool passedAll) {
        MainView::Show(true);
        MainView* v = MainView::inst;
        if (v && v->CurrentTab() != MainView::kTabMap) v->SelectTab(MainView::kTabMap);
        MapView* map = MapView::inst;
        MapSelView* sel = MapSelView::inst;
        if (map) shop::Show(map->gameObject(), passedAll);
        if (sel) shop::Show(sel->gameObject(), !passedAll);
        if (map && !passedAll) map->UpdateUI();
        if (passedAll && map) map->UpdateUI();
    };
    RunHooks::adFire = [] { return MapSelView::AdFire; };
    RunHooks::monthCardActive = [] { return TBoxLiBaoYueKa::IfChargedMonthCard(); };
    DropMgr::hooks.monthCardCoinTimes = [] { return TBoxLiBaoYueKa::CoinTimes(); };
}

}  // namespace qv
