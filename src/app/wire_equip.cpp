#include "app/wire_equip.h"

#include <cstdlib>

#include "app/dev_screen_opener.h"
#include "combat/actor/actor.h"
#include "persist/bag/baggage_pd.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "progression/bag/bag_item_icons.h"
#include "progression/bag/equip_wear.h"
#include "progression/bag/ui_item_bag.h"
#include "progression/menu/main_view.h"
#include "progression/menu/menu_seams.h"
#include "progression/register_progression.h"
#include "progression/talents/inborn_sd.h"
#include "progression/talents/ui_inborn.h"
#include "shell/static_data_mgr.h"
#include "ui/notices/item_icons.h"

namespace qv {
namespace {

// Development mode: QV_DEV_OPEN / QV_DEV_OUTFIT (see DevScreenOpener).
void AddDevOpener() {
    if (!paths::DevMode() || !Role::Inst) return;
    const char* open = std::getenv("QV_DEV_OPEN");
    const char* outfit = std::getenv("QV_DEV_OUTFIT");
    if (!open && !outfit) return;
    auto* d = Role::Inst->gameObject()->AddComponent<DevScreenOpener>();
    d->screen = open ? open : "";
    d->outfit = outfit && std::string(outfit) == "1";
}

// Builds the hero through the builder it wraps, then dresses him in his worn
// pieces (pets made now stay hidden with him) and his talents.
class DressingHeroBuilder : public HeroBuilder {
  public:
    HeroBuilder* inner = nullptr;
    bool CreateHero(const Role::HeroBuild& b) override {
        if (!inner || !inner->CreateHero(b)) return false;
        Actor* hero = Actor::Hero();
        if (!hero) return false;
        Role::AttachWornEquips();
        InbornSD::attach(*hero, b.inbornLvls);
        AddDevOpener();
        log::Info("hero dressed: attack " + std::to_string(int(hero->mCurAttri.getv(AAttri::atk))) +
                  ", health " + std::to_string(int(hero->mCurAttri.getv(AAttri::hpmax))));
        return true;
    }
};

// The bag and talent tabs of the main menu open their screens in the tab's
// page; the other tabs go to the pages provided before (the chests).
class HeroTabPages : public MenuTabPages {
  public:
    MenuTabPages* inner = nullptr;
    bool Open(int tab, GameObject* page) override {
        if (tab == MainView::kTabBag) return UIItemBag::Open(page) != nullptr;
        if (tab == MainView::kTabTalent) return UIInborn::Open(page) != nullptr;
        return inner && inner->Open(tab, page);
    }
};

// The menu's screens and red points, with the bag and talent tabs' red
// points answered here; the rest goes to the screens provided before.
class HeroMenuMarks : public MenuScreens {
  public:
    MenuScreens* inner = nullptr;
    bool Has(Screen s) override { return inner && inner->Has(s); }
    bool Open(Screen s) override { return inner && inner->Open(s); }
    void MenuShown() override {
        if (inner) inner->MenuShown();
    }
    bool Shown(Mark m) override {
        if (m == Mark::BagTab) return UIItemBag::HasRedPoint();
        if (m == Mark::TalentTab) return UIInborn::CanUpLevel();
        return inner && inner->Shown(m);
    }
};

}  // namespace

void WireEquip() {
    static HeroWearer wearer;
    static BagItemIcons icons;
    static DressingHeroBuilder dresser;
    Seam<EquipWearer>::provide(&wearer);
    Seam<ItemIcons>::provide(&icons);
    RegisterProgressionComponents();
    UIItemBag::ListenForNewEquip();
    StaticDataMgr::SetReceiver("inborn", [](const SdTable& t) { InbornSD::read(t); });
    // The hero builder provided before makes and parks the hero; this one
    // then dresses him.
    if (Seam<HeroBuilder>::get() != &dresser) dresser.inner = Seam<HeroBuilder>::get();
    Seam<HeroBuilder>::provide(&dresser);
    static HeroTabPages pages;
    static HeroMenuMarks marks;
    if (Seam<MenuTabPages>::get() != &pages) pages.inner = Seam<MenuTabPages>::get();
    Seam<MenuTabPages>::provide(&pages);
    if (Seam<MenuScreens>::get() != &marks) marks.inner = Seam<MenuScreens>::get();
    Seam<MenuScreens>::provide(&marks);
}

}  // namespace qv
