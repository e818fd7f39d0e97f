/*
 * Runs one time after start-up: it gives the profile an outfit if asked, opens the screen named in
 * a string, then removes its component. Update waits for start-up, then reaches the bag and talent
 * screens through the main menu's tabs when that menu shows and directly otherwise. The compose
 * and popup screens are reached by way of the bag, so they depend on it having opened.
 */
#include "app/dev_screen_opener.h"

#include "combat/actor/actor.h"
#include "economy/idle/ui_gua_ji.h"
#include "persist/bag/baggage_pd.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "progression/bag/ui_equip_tip.h"
#include "progression/bag/ui_item_bag.h"
#include "progression/compose/ui_compose.h"
#include "progression/menu/main_view.h"
#include "progression/talents/inborn_sd.h"
#include "progression/talents/ui_inborn.h"
#include "shell/main.h"
#include "shell/tables/game_time.h"

namespace qv {

void DevScreenOpener::GiveOutfit() {
    // Without a loaded bag and profile nothing is given, not even a part.
    if (!Role::bag || !Role::ssd) return;
    // Legendary bow, mail, two rings and two pets, worn.
    for (int32_t id : {1015, 2025, 3015, 3025, 4015, 4025}) {
        Role::PiecePtr p = Role::Add2bag(id);
        if (!p) continue;
        p->chgLvl(10);
        Role::equip(p);
    }
    // Spares to compose and sort.
    for (int32_t id : {1011, 1011, 1011, 2012, 3031, 3031, 3031, 4012, 1021, 2021})
        Role::Add2bag(id);
    for (int32_t m : {901, 902, 903, 904}) Role::AddItem2bag(m, 20);
    Role::ssd->AddCoin(50000);
    Actor* hero = Actor::Hero();
    auto& lvls = Role::ssd->mInbornLvls;
    // Takes off the effect of the old talent levels while lvls still holds them. Overwriting the
    // levels first would make this call work from the new ones.
    if (hero) InbornSD::detach(*hero, lvls.native());
    // The idle-reward talent keeps its level here; the "idle" screen sets that same slot itself.
    for (int i = 0; i < InbornSD::type_c; ++i)
        if (i != InbornSD::type_offl - 1) lvls[i] = 4;
    if (hero) InbornSD::attach(*hero, lvls.native());
    log::Info("development outfit given");
}

void DevScreenOpener::Update() {
    // Until start-up has ended in state 0 this returns early and tries again the next frame.
    if (Main::startupState != 0) return;
    // Comes before the screen is opened, so the bag already holds the new pieces when it shows.
    if (outfit) GiveOutfit();
    // Through the main menu's tabs when it shows, else on their own.
    MainView* menu = MainView::Visible() ? MainView::inst : nullptr;
    // The result can be null, so callers that use the bag test it first.
    auto openBag = [menu]() -> UIItemBag* {
        if (!menu) return UIItemBag::Open();
        menu->SelectTab(MainView::kTabBag);
        return UIItemBag::inst;
    };
    if (screen == "bag") {
        openBag();
    } else if (screen == "talents" && menu) {
        menu->SelectTab(MainView::kTabTalent);
    } else if (screen == "compose") {
        if (UIItemBag* b = openBag()) {
            b->gameObject()->SetActive(false);
            UICompose::Show(b->gameObject());
        }
    } else if (screen == "popup") {
        // The popup of the worn gun.
        if (openBag() && UIEquipTip::inst && Role::bag)
            if (auto gun = Role::bag->equipSlots.get(Role::stype_gun))
                UIEquipTip::inst->showEquip(gun, 0);
    } else if (screen == "composed") {
        // Picks the first piece that has two twins and composes the three.
        if (UIItemBag* b = openBag()) {
            b->gameObject()->SetActive(false);
            UICompose::Show(b->gameObject());
            if (UICompose* c = UICompose::inst) {
                // Each round clears the selection, then picks piece i and the later ones of the
                // same table row. With pieces A, B, B, B the round for A leaves the last slot at
                // -1; the round for the first B fills it and ends the search.
                for (size_t i = 0; i < c->all.size(); ++i) {
                    for (int& sel : c->selected) sel = -1;
                    for (size_t j = i; j < c->all.size(); ++j)
                        if (c->all[j].sd == c->all[i].sd) c->Select(int(j));
                    if (c->selected.back() >= 0) break;
                }
                c->OnCompose();
            }
        }
    } else if (screen == "talents") {
        UIInborn::Open();
    } else if (screen == "idle") {
        // The idle-reward talent at level 5, the clock started 20 hours ago.
        if (Role::ssd) {
            auto& lvls = Role::ssd->mInbornLvls;
            lvls[InbornSD::type_offl - 1] = 5;
            // Puts the clock back 72000 seconds before the screen reads it.
            Role::ssd->SetOfflRewardTime(Util::get_game_time_sec() - 20 * 3600);
        }
        UIGuaJi::Show();
    } else if (!screen.empty()) {
        log::Error("QV_DEV_OPEN: no screen \"" + screen + "\"");
    }
    // Also reached for an unknown name, so its error is logged once and not each frame.
    Engine::Get().Destroy(this);
}

}  // namespace qv
