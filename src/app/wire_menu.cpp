// The front door: the main menu and chapter map, stamina, the store and the
// shop, bound into start-up and into the screens below them. Everything the
// menu feature wires between subsystems is here.
#include "app/wire_menu.h"

#include "battle/hud/ally_summons.h"
#include "battle/run/menu_and_store.h"
#include "economy/daysign/register_day_sign.h"
#include "economy/daysign/ui_day_sign.h"
#include "economy/events/events_sd.h"
#include "economy/events/register_events.h"
#include "economy/events/ui_events.h"
#include "economy/idle/idle_rewards.h"
#include "economy/idle/register_idle.h"
#include "economy/idle/ui_gua_ji.h"
#include "economy/stamina/register_stamina.h"
#include "economy/stamina/tili_add_timer.h"
#include "economy/stamina/ui_buy_tili.h"
#include "economy/tboxes/register_tboxes.h"
#include "economy/tboxes/tbox_rules.h"
#include "economy/tboxes/ui_tboxes.h"
#include "economy/wanted/bounties.h"
#include "economy/wanted/register_wanted.h"
#include "economy/wanted/ui_wanted.h"
#include "economy/wanted/wanted_sd.h"
#include "persist/bag/item_sd.h"
#include "persist/equip/equip_sd.h"
#include "persist/profile/role.h"
#include "platform/core/engine.h"
#include "platform/core/signal.h"
#include "platform/ui/image.h"
#include "progression/menu/main_view.h"
#include "progression/menu/map_sel_view.h"
#include "progression/menu/map_view.h"
#include "progression/menu/menu_seams.h"
#include "progression/menu/register_menu.h"
#include "progression/talents/talent_roll.h"
#include "shell/static_data_mgr.h"
#include "store/activity/ui_activity_pay.h"
#include "store/firstpay/ui_first_pay.h"
#include "store/iap/channel.h"
#include "store/register_store.h"
#include "store/shop/shop_util.h"
#include "store/shop/store_rows.h"
#include "store/shop/tbox_libao_yueka.h"
#include "ui/notices/item_icons.h"
#include "ui/notices/menu_links.h"
#include "ui/settings/ui_setting_screen.h"
#include "ui/touch/register_touch.h"

namespace qv {

namespace {

class StaminaStoreOffers : public MenuOffers {
  public:
    int StaminaCost() override { return TiliAddTimer::DeductPerBattle(); }
    int64_t StaminaWait(int points) override {
        const TiliAddTimer* t = TiliAddTimer::inst;
        if (!t || points <= 0) return 0;
        return std::max<int64_t>(0, t->Remaining()) + int64_t(points - 1) * t->TiliAddInterval;
    }
    void OpenBuyStamina() override {
        if (UIBuyTiLi* b = UIBuyTiLi::inst) b->gameObject()->SetActive(true);
    }
    void OpenFirstPay() override {
        if (UIFirstPay* f = UIFirstPay::inst) f->gameObject()->SetActive(true);
    }
    void ActivityTimeUpdate() override { UIActivityPay::TimeUpdate(); }
};

class StaminaRules : public StaminaCap {
  public:
    int32_t TiliMax() override { return int32_t(UIBuyTiLi::TiliMax()); }
};

class MainMenuLinks : public MenuLinks {
  public:
    bool MainMenuVisible() override { return MainView::Visible(); }
    void OpenBuyDiamonds() override {
        if (MainView* m = MainView::inst) m->OnBuyDiamond();
    }
};

// Item slots of the received-items panel and the packs: the icons of the
// equipment and items tables in the slot's "item" image.
class TableItemIcons : public ItemIcons {
  public:
    void DrawEquip(GameObject* slot, int id) override { Draw(slot, shop::EquipIcon(id)); }
    void DrawMaterial(GameObject* slot, int id) override { Draw(slot, shop::MaterialIcon(id)); }
    std::string MaterialIcon(int id) override { return shop::MaterialIcon(id); }
    std::string EquipName(int id) override { return EquipSD::safeget(id, "name"); }
    std::string MaterialName(int id) override { return ItemSD::safeget(id, "name"); }

  private:
    static void Draw(GameObject* slot, const std::string& sprite) {
        GameObject* item = slot ? slot->Find("item") : nullptr;
        if (auto* img = item ? item->GetComponent<Image>() : nullptr)
            if (!sprite.empty()) img->SetSprite(sprite);
    }
};

// The run's way back to the menu, and the monthly card's bonuses.
class MenuForRun : public MenuAndStore {
  public:
    void ShowMenu(bool passedAll) override {
        MainView::Show(true);
        MainView* v = MainView::inst;
        if (v && v->CurrentTab() != MainView::kTabMap) v->SelectTab(MainView::kTabMap);
        MapView* map = MapView::inst;
        // The map after a full clear, the chapter's panel otherwise.
        if (map) shop::Show(map->gameObject(), passedAll);
        if (MapSelView* sel = MapSelView::inst) shop::Show(sel->gameObject(), !passedAll);
        if (map) map->UpdateUI();
    }
    bool MonthCardActive() override { return TBoxLiBaoYueKa::IfChargedMonthCard(); }
    // Experience is not raised by the card (its "a4" and "a5" are read and
    // not used); coins are.
    float MonthCardExpTimes() override { return 1.f; }
    float MonthCardCoinTimes() override { return TBoxLiBaoYueKa::CoinTimes(); }
};

// The side buttons' screens that are in the game so far (the settings and
// the sign-in calendar), and their red points; the events, bounty and
// idle-reward screens and the other red points come with their subsystems.
class MainMenuScreens : public MenuScreens {
  public:
    bool Has(Screen s) override {
        if (s == Screen::DaySign) return UIDaySign::inst != nullptr;
        if (s == Screen::IdleRewards) return UIGuaJi::inst != nullptr;
        if (s == Screen::Bounties) return UIWanted::inst != nullptr;
        if (s == Screen::Events) return UIEvents::inst != nullptr;
        return s == Screen::Settings;
    }
    bool Open(Screen s) override {
        if (!Has(s)) return false;
        if (s == Screen::DaySign)
            UIDaySign::Open();
        else if (s == Screen::IdleRewards)
            UIGuaJi::Show();
        else if (s == Screen::Bounties)
            UIWanted::Open();
        else if (s == Screen::Events)
            UIEvents::Open();
        else
            UISettingScreen::Open();
        return true;
    }
    // The sign-in calendar is rebuilt whenever the menu shows, as when its
    // own screen shows.
    void MenuShown() override {
        if (UIDaySign* d = UIDaySign::inst) d->ReshUIAdd();
    }
    bool Shown(Mark m) override {
        if (m == Mark::DaySign) return UIDaySign::Claimable();
        if (m == Mark::BoxTab) return UITBoxes::HasRedPoint();
        if (m == Mark::IdleReward) return IdleRewards::HasOfflReward();
        if (m == Mark::BountyReward) return Bounties::HasRewardRecv();
        return m == Mark::SettingsMark && UISettingScreen::HasRedPoint();
    }
};

// The chests tab holds the treasure-box page, made on its first showing.
class TabPages : public MenuTabPages {
  public:
    bool Open(int tab, GameObject* page) override {
        if (tab != MainView::kTabBox || !page) return false;
        GameObject* boxes = page->Find("UITBoxes");
        if (!boxes) {
            boxes = Engine::Get().Instantiate("UI/UITBoxes", page);
            if (!boxes) return false;
            boxes->setName("UITBoxes");
        }
        if (GameObject* title = page->Find("title")) title->SetActive(false);
        if (!boxes->activeSelf()) boxes->SetActive(true);
        return true;
    }
};

class IdleClock : public IdleRewardClock {
  public:
    void SaveOfflRewardTime() override { IdleRewards::SaveOfflRewardTime(); }
};

// The battle's summon button: the assisting bounty's boss, only while that
// bounty is collected.
class BountyAllies : public AllySummons {
  public:
    std::optional<int> AllyMonster(int row, int mode) override {
        if (Bounties::StateOf(row) != Bounties::State::collected) return std::nullopt;
        return WantedSD::AllyMonster(row, mode);
    }
};

struct MenuProviders {
    StaminaStoreOffers offers;
    StaminaRules stamina;
    MainMenuLinks links;
    TableItemIcons icons;
    MenuForRun run;
    MainMenuScreens screens;
    TabPages pages;
    IdleClock idleClock;
    BountyAllies allies;
    Connection shown;
};

MenuProviders& P() {
    static MenuProviders p;
    return p;
}

}  // namespace

void WireMenu() {
    RegisterMenuComponents();
    RegisterStaminaComponents();
    RegisterDaySignComponents();
    RegisterTBoxesComponents();
    RegisterIdleComponents();
    RegisterWantedComponents();
    RegisterEventsComponents();
    RegisterStoreComponents();
    RegisterTouchComponents();
    MenuProviders& p = P();
    Seam<MenuOffers>::provide(&p.offers);
    Seam<StaminaCap>::provide(&p.stamina);
    Seam<MenuLinks>::provide(&p.links);
    Seam<ItemIcons>::provide(&p.icons);
    Seam<MenuAndStore>::provide(&p.run);
    Seam<MenuScreens>::provide(&p.screens);
    Seam<MenuTabPages>::provide(&p.pages);
    Seam<IdleRewardClock>::provide(&p.idleClock);
    Seam<AllySummons>::provide(&p.allies);

    // One table, three owners: the treasure boxes' settings (rows that must
    // be there), the shop's rows and the stamina settings, in that order.
    StaticDataMgr::SetReceiver("tboxes", [](const SdTable& t) {
        TBoxRules::Load(t);
        StoreRows::Load(t);
        UIBuyTiLi::Load(t);
    });
    StaticDataMgr::SetReceiver("wanted", [](const SdTable& t) { WantedSD::Read(t); });
    StaticDataMgr::SetReceiver("events", [](const SdTable& t) { EventsSD::Read(t); });
    StaticDataMgr::SetReceiver("daysign", [](const SdTable& t) { UIDaySign::Load(t); });
    // The top bar follows the profile's currencies.
    p.shown = Role::changed.Scoped([](Role::Shown what) {
        if (what != Role::Shown::HeroExp)
            if (MainView* m = MainView::inst) m->RefreshTop();
    });
}

void MenuStartup::HideMainView() {
    MainView::Show(false);
}

void MenuStartup::AddChannel(GameObject* root) {
    if (!root) return;
    Channel* c = root->GetComponent<Channel>();
    if (!c) c = root->AddComponent<Channel>();
    c->AdInit();
}

void MenuStartup::StoreInit() {
    if (Channel* c = Channel::inst) c->IPAInit();
}

void MenuStartup::ActivityPayInit() {
    UIActivityPay::Init();
}

void MenuStartup::ShowMenus() {
    MainView::Show(true);
    if (MapView* m = MapView::inst) {
        shop::Show(m->gameObject(), true);
        m->UpdateUI();
    }
}

void MenuStartup::StaminaInit() {
    TiliAddTimer::Init();
}

}  // namespace qv
