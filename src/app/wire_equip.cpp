#include "app/wire_equip.h"

#include <cstdlib>

#include "app/dev_screen_opener.h"
#include "combat/actor/actor.h"
#include "combat/attri/amodifier.h"
#include "persist/bag/baggage_pd.h"
#include "persist/equip/equip_sd.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/registry.h"
#include "progression/bag/equip_wear.h"
#include "progression/register_progression.h"
#include "progression/talents/inborn_sd.h"
#include "shell/static_data_mgr.h"

namespace qv {
namespace {

class ModifierReader : public IEquipModifierReader {
  public:
    std::optional<MainModifier> Read(std::string_view cell) override {
        amodifier m(-1);
        if (amodifier::parser(cell, m) != 0) return std::nullopt;
        return MainModifier{m.attri, m.v.f};
    }
};

HeroWearer& Wearer() {
    static HeroWearer w;
    return w;
}
ModifierReader& Reader() {
    static ModifierReader r;
    return r;
}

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

}  // namespace

void WireEquip() {
    Seam<IEquipWearer>::provide(&Wearer());
    Seam<IEquipModifierReader>::provide(&Reader());
    RegisterProgressionComponents();
    StaticDataMgr::SetReceiver("inborn", [](const SdTable& t) { InbornSD::read(t); });
    // The hero builder makes and parks the hero; he is then dressed in his
    // worn pieces (pets made now stay hidden with him) and his talents.
    auto build = Role::createHero;
    Role::createHero = [build](const Role::HeroBuild& b) {
        if (build && !build(b)) return false;
        Actor* hero = Actor::Hero();
        if (!hero) return bool(!build);
        Role::AttachWornEquips();
        InbornSD::attach(*hero, b.inbornLvls);
        AddDevOpener();
        log::Info("hero dressed: attack " + std::to_string(int(hero->mCurAttri.getv(AAttri::atk))) +
                  ", health " + std::to_string(int(hero->mCurAttri.getv(AAttri::hpmax))));
        return true;
    };
}

}  // namespace qv
