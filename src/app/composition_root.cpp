#include "app/composition_root.h"

#include <memory>

#include "app/wire_audio.h"
#include "app/wire_effects.h"
#include "app/wire_equip.h"
#include "app/wire_menu.h"
#include "app/wire_npc.h"
#include "app/wire_services.h"
#include "battle/drops/drop_mgr.h"
#include "battle/drops/register_drops.h"
#include "battle/hud/register_hud.h"
#include "battle/perks/battle_ads.h"
#include "battle/perks/register_perks.h"
#include "battle/perks/ui_skill_sel.h"
#include "battle/run/lvls_config.h"
#include "battle/run/register_run.h"
#include "battle/run/run_for_combat.h"
#include "battle/settle/register_settle.h"
#include "combat/actor/actor.h"
#include "combat/actor/actor_sd.h"
#include "combat/attri/amodifier.h"
#include "combat/attri/combat_modifier_cells.h"
#include "combat/register_combat.h"
#include "persist/equip/equip_sd.h"
#include "persist/profile/install_profile.h"
#include "persist/profile/role.h"
#include "persist/storage/storage.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/seam.h"
#include "platform/nav/nav_components.h"
#include "platform/physics/physics_components.h"
#include "platform/ui/register_ui.h"
#include "shell/camera_target.h"
#include "shell/register.h"
#include "shell/startup_steps.h"
#include "shell/static_data_mgr.h"
#include "shell/text/ctt.h"
#include "skills/register_skills.h"
#include "skills/skill_list.h"
#include "store/ads/hero_full_video_ad.h"
#include "store/ads/register_ads.h"
#include "ui/notices/install.h"
#include "ui/notices/ui_net_waiting.h"

namespace qv {

namespace {

// Start-up's steps, in the order Main runs them.
class GameStartup : public StartupSteps {
  public:
    void HideMainView() override { MenuStartup::HideMainView(); }
    void AnalyticsInit() override { StartServices(); }
    void AddChannel(GameObject* root) override { MenuStartup::AddChannel(root); }
    void LoadProfile(std::function<void(int)> done) override { Role::LoadDatas(done); }
    void StoreInit() override { MenuStartup::StoreInit(); }
    void DropInit() override {
        DropMgr::Init();
        UISkillSel::ResetSkillLib();
    }
    void ActivityPayInit() override { MenuStartup::ActivityPayInit(); }
    void ShowMenus() override { MenuStartup::ShowMenus(); }
    void StaminaInit() override { MenuStartup::StaminaInit(); }
    void ReportLogin() override { qv::ReportLogin(); }
    void ShowFailure(const std::string& text) override { UINetWaiting::Show(-1, text, 0); }
};

// The camera follows the hero wherever he is.
class HeroCamera : public CameraTarget {
  public:
    std::optional<Vec3> Position() override {
        Actor* h = Actor::Hero();
        if (!h || !h->gameObject() || !h->gameObject()->activeInHierarchy()) return std::nullopt;
        return h->transform().position();
    }
    std::optional<RoomView> Room(const Vec3& at) override {
        return LvlsConfig::inst ? LvlsConfig::inst->RoomAround(at) : std::nullopt;
    }
};

// The chapter table follows the mode the player plays.
class ProfileTableMode : public TableMode {
  public:
    int CurrentMode() override { return Role::CurMode; }
};

// The profile's hero, built by the combat subsystem and kept off the field
// until a chapter places him. Equipment and talents dress him once those
// screens exist.
class CombatHeroBuilder : public HeroBuilder {
  public:
    bool CreateHero(const Role::HeroBuild& b) override {
        Actor* hero = CreateHeroFromProfile(b.heroId, nullptr);
        if (!hero) return false;
        ParkHero(*hero);
        return true;
    }
};

// Every ad offer below the store goes to the rewarded-ad controller.
class StoreAds : public RewardedAds {
  public:
    void AdLook(std::function<void()> cb, int where) override {
        HeroFullVideoAd::AdLook(std::move(cb), where);
    }
    int ChkResult() override { return HeroFullVideoAd::ChkResult(); }
    bool HasAdService() override { return HeroFullVideoAd::HasService(); }
};

struct Providers {
    GameStartup startup;
    HeroCamera camera;
    ProfileTableMode tableMode;
    CombatHeroBuilder heroBuilder;
    CombatModifierCells modifierCells;
    SkillListFactory skillLists;
    RunForCombat runForCombat;
    StoreAds ads;
};

Providers& P() {
    static Providers p;
    return p;
}

void RegisterComponents() {
    // Lower subsystems first: a subsystem's registration may rely on the
    // ones below it (table receivers are called in the table load order, not
    // in this one).
    RegisterShellComponents();
    WireServices();
    RegisterUiComponents();
    RegisterPhysicsComponents();
    RegisterNavComponents();
    InstallTextAndNotices();
    InstallProfile();
    RegisterCombatComponents();
    RegisterSkillComponents();
    RegisterDropsComponents();
    RegisterPerksComponents();
    RegisterHudComponents();
    RegisterSettleComponents();
    RegisterRunComponents();
    RegisterAdsComponents();
    WireMenu();
    WireNpc();
}

void ProvideSeams() {
    Providers& p = P();
    // shell
    Seam<StartupSteps>::provide(&p.startup);
    Seam<CameraTarget>::provide(&p.camera);
    Seam<TableMode>::provide(&p.tableMode);
    // persist
    Seam<HeroBuilder>::provide(&p.heroBuilder);
    Seam<ModifierCellReader>::provide(&p.modifierCells);
    // combat
    Seam<SkillListMaker>::provide(&p.skillLists);
    Seam<CombatRun>::provide(&p.runForCombat);
    // battle
    Seam<RewardedAds>::provide(&p.ads);
    // NpcTalks (the level NPCs' talk screen) comes with WireNpc(); AllySummons
    // (the bounties' assisting boss), StaminaCap, MenuLinks, MenuAndStore and ItemIcons come
    // with WireMenu(); SoundOut, BattleGuide and the guide's and settings'
    // seams come with WireAudio(). The hero's wardrobe, the weapon sounds and
    // bullet overrides (the skill list's wbm, wfs, whs), the equipment's own
    // ItemIcons and the bag and talent tab pages come with WireEquip().
}

}  // namespace

void BuildCompositionRoot() {
    RegisterComponents();
    ProvideSeams();
    // Sound, the first-time guide and the settings screen.
    WireAudio();
    // The hero's equipment, bag screens and talents (wraps the hero builder
    // and the menu's screens).
    WireEquip();
    // The passing effects, played once the run is known to draw frames.
    WireEffects();
}

std::vector<std::string> UnprovidedSeams() {
    return SeamRegistry::Unprovided();
}

}  // namespace qv
